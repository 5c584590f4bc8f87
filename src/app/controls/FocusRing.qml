pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// The keyboard-focus outline around a control.
Rectangle {
    property real controlRadius: AppTheme.buttonRadius

    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: AppTheme.colors.onSurface
}
