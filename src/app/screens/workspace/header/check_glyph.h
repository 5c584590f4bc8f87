// The check mark of the settings menu's current theme entry.
#pragma once

#include "controls/painted_glyph.h"

namespace tessaro {

// 18 pixels.
class CheckGlyph : public PaintedGlyph {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CheckGlyph(QQuickItem *parent = nullptr);

protected:
    void draw(QPainter &painter) const override;
};

} // namespace tessaro
