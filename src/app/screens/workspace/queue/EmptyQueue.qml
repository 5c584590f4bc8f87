pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// What the queue shows while it holds no jobs.
Item {
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 2 * 40

    AppText {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width)
        text: qsTr("No clips queued.")
        textStyle: AppTheme.typography.bodyMedium
        color: AppTheme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
