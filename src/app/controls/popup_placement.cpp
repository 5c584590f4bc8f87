#include "controls/popup_placement.h"

#include <QtGlobal>

namespace tessaro {

namespace {

// Never asserts on an empty range (a window smaller than its insets): the lower bound wins.
qreal clampTo(qreal value, qreal low, qreal high) {
    return qMax(low, qMin(high, value));
}

} // namespace

std::optional<PopupPlacement> buildPopup(const QTransform &fieldToOverlay, const QSizeF &fieldSize,
                                         const QRectF &overlay, const QMarginsF &viewInsets,
                                         const QMarginsF &systemMargins, qreal clearAbove) {
    if (!fieldToOverlay.isInvertible())
        return std::nullopt;
    const QRectF anchor = fieldToOverlay.mapRect(QRectF(QPointF(0, 0), fieldSize));
    const QRectF visible = overlay.marginsRemoved(viewInsets).marginsRemoved(systemMargins);
    if (anchor.left() >= visible.right() || anchor.right() <= visible.left() ||
        anchor.top() >= visible.bottom() || anchor.bottom() <= visible.top())
        return std::nullopt;

    // The field with the band above it that the list keeps clear of, on the overlay.
    const qreal band = qMax<qreal>(0, clearAbove);
    const qreal clearTop =
        fieldToOverlay.mapRect(QRectF(0, -band, fieldSize.width(), fieldSize.height() + band))
            .top();
    const qreal below = clampTo(visible.bottom() - anchor.bottom(), 0, visible.height());
    const qreal above = clampTo(clearTop - visible.top(), 0, visible.height());
    PopupPlacement placement;
    placement.upwards = below < PopupPlacement::preferredRoomBelow && below < above;
    placement.maxHeight =
        clampTo(placement.upwards ? above : below, 0, PopupPlacement::maximumHeight);
    placement.width = clampTo(anchor.width(), 0, visible.width());
    placement.left = clampTo(anchor.left(), visible.left(), visible.right() - placement.width);
    placement.edge = placement.upwards ? clearTop : anchor.bottom();
    return placement;
}

} // namespace tessaro
