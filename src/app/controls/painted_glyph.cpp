/*
 * Sets up the painter and the centred origin in paint(), then hands over to the subclass's draw(),
 * which can take its strokes in the current colour from strokePen().
 */
#include "controls/painted_glyph.h"

#include <QPainter>

#include <cmath>

namespace tessaro {

PaintedGlyph::PaintedGlyph(qreal viewSize, QQuickItem *parent)
    : QQuickPaintedItem(parent), m_viewSize(viewSize) {
    // At this implicit size the offset computed in paint() is zero.
    setImplicitSize(viewSize, viewSize);
    setAntialiasing(true);
}

void PaintedGlyph::setColor(const QColor &color) {
    // An equal colour neither schedules a repaint nor signals.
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
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    draw(*painter);
}

QPen PaintedGlyph::strokePen(qreal width) const {
    return QPen(m_color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace tessaro
