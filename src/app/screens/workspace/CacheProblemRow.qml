pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// The row under the header while the source-cache maintenance has failed: the controller's message,
// announced to assistive technology, and a retry that runs the screen's clear. It takes no room and
// leaves the accessibility tree while there is no message.
Rectangle {
    id: row

    // The controller's cacheError; empty when the last maintenance succeeded.
    property string message
    // Whether a clear may start now.
    property bool canClearCache

    // "Retry clearing cache" was pressed.
    signal retryRequested()

    visible: message.length > 0
    implicitWidth: 400
    implicitHeight: visible ? content.implicitHeight + 24 : 0
    radius: AppTheme.fieldRadius
    color: AppTheme.colors.errorContainer

    Column {
        id: content
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 4

        AppText {
            objectName: "cacheProblemMessage"
            width: parent.width
            text: row.message
            color: AppTheme.colors.onErrorContainer
            wrapMode: Text.Wrap

            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Accessible.ignored: !row.visible
        }

        TextButton {
            objectName: "retryClearingCacheButton"
            // The label's own padding lines it up with the message.
            x: -leftPadding
            text: qsTr("Retry clearing cache")
            labelColor: AppTheme.colors.onErrorContainer
            enabled: row.canClearCache
            onClicked: row.retryRequested()
        }
    }
}
