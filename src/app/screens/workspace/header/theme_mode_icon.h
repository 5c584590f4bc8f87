// The settings button's icon for a theme mode.
#pragma once

#include "controls/painted_glyph.h"

#include <QString>

namespace tessaro {

// 21 pixels: "automaticBrightness" (a sun whose disc is half filled), "sun", or "moon".
class ThemeModeIcon : public PaintedGlyph {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit ThemeModeIcon(QQuickItem *parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &name);

Q_SIGNALS:
    void nameChanged();

protected:
    void draw(QPainter &painter) const override;

private:
    QString m_name = QStringLiteral("automaticBrightness");
};

} // namespace tessaro
