pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// A horizontal rule centred in the theme's divider space.
Item {
    implicitWidth: 100
    implicitHeight: AppTheme.dividerSpace

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: AppTheme.colors.outlineVariant
    }
}
