/*
 * Paints small vector icons as Qt Quick items. The base class sizes the item, centres a square
 * drawing area in it and hands the painter to the subclass's draw, which works in fixed
 * coordinates from that area's top left. A changed colour or name schedules a repaint before its
 * signal goes out.
 */
#include "screens/workspace/header/painted_glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tessaro {

PaintedGlyph::PaintedGlyph(qreal viewSize, QQuickItem *parent)
    : QQuickPaintedItem(parent), m_viewSize(viewSize) {
    setImplicitSize(viewSize, viewSize);
    setAntialiasing(true);
}

void PaintedGlyph::setColor(const QColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void PaintedGlyph::paint(QPainter *painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    // On whole pixels, so that the strokes do not straddle pixel edges at 1x.
    painter->translate(std::round((width() - m_viewSize) / 2),
                       std::round((height() - m_viewSize) / 2));
    // draw starts with neither pen nor brush, so each glyph sets its own pen and drawEllipse
    // leaves its inside empty.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    draw(*painter);
}

namespace {

QPen strokePen(const QColor &color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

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
    // The two centres lie about 5.65 apart, and 5.65 + 6.5 exceeds 8, so the cut breaks the rim
    // and leaves a crescent.
    if (m_name == u"moon"_s) {
        // A disc of radius 8 less a disc of radius 6.5 centred up and to the right.
        painter.fillPath(disc(centre, 8).subtracted(disc({14.495, 6.505}, 6.5)), color());
        return;
    }
    // Any name other than moon or sun gets the automatic drawing.
    const bool automatic = m_name != u"sun"_s;
    // Eight short rays around the centre.
    painter.setPen(strokePen(color(), 1.5));
    // Rays are 1.75 long around the ring, 2.5 around the smaller sun disc.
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
    // Starts at the top, 90 degrees; the negative sweep runs clockwise through the right side to
    // the bottom, and closing adds the diameter.
    half.arcTo(QRectF(5.5, 5.5, 10, 10), 90, -180);
    half.closeSubpath();
    painter.fillPath(half, color());
}

CheckGlyph::CheckGlyph(QQuickItem *parent) : PaintedGlyph(18, parent) {}

void CheckGlyph::draw(QPainter &painter) const {
    painter.setPen(strokePen(color(), 2));
    const QPointF points[] = {{3.5, 9.5}, {7.5, 13.5}, {15, 5}};
    painter.drawPolyline(points, 3);
}

} // namespace tessaro
