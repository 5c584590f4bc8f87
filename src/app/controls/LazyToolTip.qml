pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// A control's tooltip, built the first time it is wanted and kept from then on. A tooltip is a
// popup with items of its own; building one for every control of a screen up front cost a good
// part of the time to the first frame. Not an item itself, so that it adds nothing to the
// control's item tree.
QtObject {
    id: lazy

    // The item the tooltip belongs to and is placed under.
    required property Item owner
    property string text
    // Whether the tooltip is wanted now; it still waits for its delay before it opens.
    property bool shown
    // The built tooltip's object name.
    property string toolTipName
    // The tooltip, once built; a child of the owner.
    property AppToolTip toolTip: null

    onShownChanged: build()
    onTextChanged: build()
    Component.onCompleted: build()

    function build() {
        if (lazy.toolTip || !lazy.shown || lazy.text.length === 0)
            return
        lazy.toolTip = lazy.toolTipComponent.createObject(lazy.owner,
                                                          { objectName: lazy.toolTipName })
    }

    readonly property Component toolTipComponent: Component {
        AppToolTip {
            text: lazy.text
            visible: lazy.shown && text.length > 0
        }
    }
}
