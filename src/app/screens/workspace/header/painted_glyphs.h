// Small icons painted with QPainter into a texture at the screen's scale: antialiased, sharp at
// 1x and 2x, and drawn with the same texture material as every image, where a path item would
// need a multisampled layer of its own (which a software renderer compiles at start-up).
#pragma once

#include <QColor>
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
    // Draws in view-box units with the glyph's colour set as pen and brush colour.
    virtual void draw(QPainter &painter) const = 0;

private:
    qreal m_viewSize;
    QColor m_color;
};

// The settings button's 21-pixel icon for a theme mode: "automaticBrightness" (a sun whose disc
// is half filled), "sun", or "moon".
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

// An 18-pixel check mark.
class CheckGlyph : public PaintedGlyph {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CheckGlyph(QQuickItem *parent = nullptr);

protected:
    void draw(QPainter &painter) const override;
};

} // namespace tessaro
