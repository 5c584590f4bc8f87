// Where a floating list goes against the field it belongs to: below it, or above it when the
// field sits low in the window, never taller than the room there nor wider than the window, and
// never over the field or what stands above it as part of the same control (a picker's chips).
#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QTransform>

#include <optional>

namespace tessaro {

struct PopupPlacement {
    static constexpr qreal maximumHeight = 280;
    // Below this much room under the field, the list opens upwards if there is more room above.
    static constexpr qreal preferredRoomBelow = 180;

    bool upwards = false;
    qreal left = 0;
    qreal width = 0;
    qreal maxHeight = 0;
    // Downwards the list's top lies here (the field's bottom); upwards its bottom (the top of
    // what is kept clear above the field).
    qreal edge = 0;

    [[nodiscard]] qreal top(qreal height) const { return upwards ? edge - height : edge; }

    friend bool operator==(const PopupPlacement &, const PopupPlacement &) = default;
};

// `fieldToOverlay` maps the field's own coordinates onto the overlay; `overlay` is the overlay's
// rectangle, from which the window's view insets and then its system margins are taken away.
// `clearAbove` is how far above the field's top (in the field's coordinates) the list must not
// reach: opening upwards, it stands on top of that band, so that it never hides the chips that
// belong to the field (their remove buttons must stay clickable while the list is open).
// Nothing when the field is squeezed to nothing or lies wholly outside the visible area.
[[nodiscard]] std::optional<PopupPlacement>
buildPopup(const QTransform &fieldToOverlay, const QSizeF &fieldSize, const QRectF &overlay,
           const QMarginsF &viewInsets = {}, const QMarginsF &systemMargins = {},
           qreal clearAbove = 0);

} // namespace tessaro
