pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// The framed surface that the form and the queue stand on. Its children form one column, kept
// `inset` away from the border on every side; the panel grows with them.
Rectangle {
    id: panel

    property real inset: 20
    default property alias content: column.data
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth + 2 * inset
    implicitHeight: column.implicitHeight + 2 * inset
    color: AppTheme.colors.surface
    radius: 16
    border.width: 1
    border.color: AppTheme.colors.outlineVariant

    Column {
        id: column
        x: panel.inset
        y: panel.inset
        width: panel.width - 2 * panel.inset
        spacing: 16
    }
}
