pragma ComponentBehavior: Bound
import QtQuick

// Gives the focus back to a control after a pop-up closes, the way it had it: a control reached by
// the keyboard shows its focus ring again, one that was clicked does not.
QtObject {
    property Item target
    property int reason: Qt.OtherFocusReason

    function remember(item: Item) {
        target = item
        reason = item && item.activeFocus && item.focusReason !== undefined ? item.focusReason
                                                                            : Qt.OtherFocusReason
    }

    function restore() {
        if (!target)
            return
        target.forceActiveFocus(reason)
        // The pop-up may have handed the focus back already, with a reason of its own.
        if (target.focusReason !== undefined)
            target.focusReason = reason
    }
}
