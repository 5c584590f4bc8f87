pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A compact round button that shows only an icon. It has no visible label, so its tooltip is
// also its accessible name. The icon is the button's child item, centred.
T.Button {
    id: control

    property string toolTip
    property real iconSize: 18
    default property alias glyph: iconBox.data

    implicitWidth: iconSize + 14
    implicitHeight: iconSize + 14
    padding: 0

    Accessible.name: toolTip

    contentItem: Item {
        Item {
            id: iconBox
            anchors.centerIn: parent
            width: control.iconSize
            height: control.iconSize
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppTheme.colors.onSurfaceVariant
            opacity: !control.enabled ? 0 : control.down ? 0.12 : control.hovered ? 0.08 : 0
        }

        FocusRing {
            controlRadius: control.width / 2
            anchors.margins: -1
            visible: control.visualFocus
        }
    }

    LazyToolTip {
        owner: control
        text: control.toolTip
        shown: control.hovered && text.length > 0
    }
}
