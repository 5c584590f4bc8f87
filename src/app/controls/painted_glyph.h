// Small icons painted with QPainter into a texture at the screen's scale: antialiased, sharp at
// 1x and 2x, and drawn with the same texture material as every image, where a path item would
// need a multisampled layer of its own (which a software renderer compiles at start-up).
#pragma once

#include <QColor>
#include <QPen>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace tessaro {

// Paints its glyph in a square view box of `viewSize` units, one unit to a pixel, centred on
// whole pixels in the item.
class PaintedGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) final;

Q_SIGNALS:
    void colorChanged();

protected:
    PaintedGlyph(qreal viewSize, QQuickItem *parent);
    // Draws in view-box units with no pen and no brush set.
    virtual void draw(QPainter &painter) const = 0;
    // A stroke of the glyph's colour with round ends and joins.
    [[nodiscard]] QPen strokePen(qreal width) const;

private:
    qreal m_viewSize;
    QColor m_color;
};

} // namespace tessaro
