// The Linux desktop's light/dark preference as the desktop portal publishes it over D-Bus.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusVariant;

namespace tessaro {

class PortalColorScheme : public QObject {
    Q_OBJECT

public:
    // Asks the portal on `bus` once and then follows its change signal. Nothing blocks: until
    // the answer arrives, and when there is no portal, there is no preference.
    explicit PortalColorScheme(const QDBusConnection &bus, QObject *parent = nullptr);

    // True for dark, false for light; none when the desktop states no preference or has no portal.
    [[nodiscard]] std::optional<bool> prefersDark() const { return m_prefersDark; }

Q_SIGNALS:
    void prefersDarkChanged();

private Q_SLOTS:
    void settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void apply(const QVariant &value);

    QDBusConnection m_bus;
    std::optional<bool> m_prefersDark;
};

} // namespace tessaro
