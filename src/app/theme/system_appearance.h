// Whether the operating system currently prefers dark apps, followed while the program runs.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tessaro {

class SystemAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool prefersDark READ prefersDark NOTIFY prefersDarkChanged)

public:
    // Linux: the desktop portal's colour scheme on the session bus, else the platform palette.
    // Windows: the "AppsUseLightTheme" setting, read again when Windows reports a change.
    explicit SystemAppearance(QObject *parent = nullptr);
    ~SystemAppearance() override;

    [[nodiscard]] bool prefersDark() const { return m_prefersDark; }

Q_SIGNALS:
    void prefersDarkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    struct Sources;
    std::unique_ptr<Sources> m_sources;
    bool m_prefersDark = false;
};

// Whether a palette is a dark one: its window background darker than its text.
[[nodiscard]] bool paletteIsDark();

} // namespace tessaro
