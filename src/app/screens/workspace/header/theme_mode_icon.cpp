#include "screens/workspace/header/theme_mode_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

QPainterPath disc(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace

ThemeModeIcon::ThemeModeIcon(QQuickItem *parent) : PaintedGlyph(21, parent) {}

void ThemeModeIcon::setName(const QString &name) {
    if (name == m_name)
        return;
    m_name = name;
    update();
    Q_EMIT nameChanged();
}

void ThemeModeIcon::draw(QPainter &painter) const {
    const QPointF centre(10.5, 10.5);
    if (m_name == u"moon"_s) {
        // A disc of radius 8 less a disc of radius 6.5 centred up and to the right.
        painter.fillPath(disc(centre, 8).subtracted(disc({14.495, 6.505}, 6.5)), color());
        return;
    }
    const bool automatic = m_name != u"sun"_s;
    // Eight short rays around the centre.
    painter.setPen(strokePen(1.5));
    const qreal inner = automatic ? 7.5 : 6.75;
    const qreal outer = 9.25;
    for (int ray = 0; ray < 8; ++ray) {
        const qreal angle = ray * M_PI / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + inner * direction, centre + outer * direction);
    }
    if (!automatic) {
        painter.setPen(Qt::NoPen);
        painter.fillPath(disc(centre, 4.5), color());
        return;
    }
    // A ring with its right half filled.
    painter.drawEllipse(centre, 5, 5);
    QPainterPath half;
    half.moveTo(10.5, 5.5);
    half.arcTo(QRectF(5.5, 5.5, 10, 10), 90, -180);
    half.closeSubpath();
    painter.fillPath(half, color());
}

} // namespace tessaro
