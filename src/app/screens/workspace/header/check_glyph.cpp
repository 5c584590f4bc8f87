/*
 * Strokes a tick as one three-point polyline in the glyph's 18-unit square, with a pen 2 wide.
 */
#include "screens/workspace/header/check_glyph.h"

#include <QPainter>

namespace tessaro {

CheckGlyph::CheckGlyph(QQuickItem *parent) : PaintedGlyph(18, parent) {}

void CheckGlyph::draw(QPainter &painter) const {
    painter.setPen(strokePen(2));
    const QPointF points[] = {{3.5, 9.5}, {7.5, 13.5}, {15, 5}};
    painter.drawPolyline(points, 3);
}

} // namespace tessaro
