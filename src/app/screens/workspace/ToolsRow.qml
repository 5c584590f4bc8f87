pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tessaro

// The row above the form while a tool is missing or not working: what is missing in one
// sentence, "Get tools" for what comes as a download and "Details" for the about dialog's tools
// section. While the tools come, the download's progress (a bar and its bytes, announced as it
// changes) and "Cancel"; a failure is said in the row, where "Get tools" tries again. It takes no
// room and leaves the accessibility tree while all tools work.
Rectangle {
    id: row

    required property ToolSetup setup

    // "Details" was pressed.
    signal detailsRequested()

    visible: setup !== null && (setup.missingText.length > 0 || setup.getting)
    implicitWidth: 400
    implicitHeight: visible ? content.implicitHeight + 24 : 0
    radius: AppTheme.fieldRadius
    color: AppTheme.colors.surfaceContainerHigh
    border.width: 1
    border.color: AppTheme.colors.outlineVariant

    ColumnLayout {
        id: content
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 8

        AppText {
            objectName: "toolsMissingText"
            Layout.fillWidth: true
            text: row.setup ? row.setup.missingText : ""
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Accessible.ignored: !row.visible || text.length === 0
        }

        AppProgressBar {
            objectName: "toolsProgressBar"
            Layout.fillWidth: true
            visible: row.setup !== null && row.setup.getting
            trackHeight: 6
            indeterminate: row.setup !== null && row.setup.progress < 0
            value: row.setup !== null ? Math.max(row.setup.progress, 0) : 0
        }

        AppText {
            objectName: "toolsProgressText"
            Layout.fillWidth: true
            visible: row.setup !== null && row.setup.getting
            text: row.setup ? row.setup.progressText : ""
            textStyle: AppTheme.typography.bodySmall
            color: AppTheme.colors.onSurfaceVariant
            // Announced as it changes, as the form's error is: a screen reader hears the download
            // go on.
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Accessible.ignored: !visible
        }

        AppText {
            objectName: "toolsErrorText"
            Layout.fillWidth: true
            visible: text.length > 0
            text: row.setup ? row.setup.error : ""
            color: AppTheme.colors.error
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Accessible.ignored: !visible
        }

        Row {
            // The labels' own padding lines them up with the text.
            Layout.leftMargin: -getButton.leftPadding
            spacing: 8

            TextButton {
                id: getButton
                objectName: "getToolsButton"
                visible: row.setup !== null && row.setup.canGetTools && !row.setup.getting
                text: qsTr("Get tools")
                onClicked: row.setup.getTools()
            }
            TextButton {
                objectName: "cancelGettingToolsButton"
                visible: row.setup !== null && row.setup.getting
                text: qsTr("Cancel")
                onClicked: row.setup.cancel()
            }
            TextButton {
                objectName: "toolDetailsButton"
                text: qsTr("Details")
                onClicked: row.detailsRequested()
            }
        }
    }
}
