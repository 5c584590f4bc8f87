pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// The about dialog's "Tools" section: each tool of the tools folder with its version (yt-dlp
// with its age) or what is wrong with it, and an "Update yt-dlp" button. While the update runs
// the button is disabled and its current step shows under an indeterminate bar; its result stays
// below the button and is also posted as a notice.
Column {
    id: section

    required property ToolUpdates toolUpdates

    // The result of an update, for the screen's notice.

    // Reads the versions again (the dialog calls it each time it opens).
    function refresh() {
        sectionModel.refresh()
    }

    spacing: 8

    ToolsSectionViewModel {
        id: sectionModel
        toolUpdates: section.toolUpdates
        onNoticeRequested: text => Notices.post(text)
    }

    AppText {
        text: qsTr("Tools")
        textStyle: AppTheme.typography.titleMedium
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Repeater {
        model: sectionModel.tools

        delegate: Column {
            id: row

            required property string name
            required property string stateText
            required property string path
            required property bool available
            required property bool old
            required property bool checking

            width: section.width
            spacing: 0
            Accessible.role: Accessible.StaticText
            //: A tool for screen readers: its name and its state (a version, "missing", …).
            Accessible.name: qsTr("%1: %2").arg(name).arg(stateText)

            Row {
                spacing: 8
                width: parent.width

                AppText {
                    width: 64
                    text: row.name
                    textStyle: AppTheme.typography.labelLarge
                }
                AppText {
                    width: parent.width - x
                    text: row.stateText
                    elide: Text.ElideRight
                    // Problems stand out; a reading under way does not.
                    color: row.checking ? AppTheme.colors.onSurfaceVariant
                         : row.available && !row.old ? AppTheme.colors.onSurface
                         : AppTheme.colors.error
                }
            }
            AppText {
                width: parent.width
                text: row.path
                textStyle: AppTheme.typography.bodySmall
                color: AppTheme.colors.onSurfaceVariant
                elide: Text.ElideMiddle
            }
        }
    }

    OutlinedButton {
        objectName: "updateYtDlpButton"
        text: qsTr("Update yt-dlp")
        toolTip: qsTr("Download the newest yt-dlp into the tools folder")
        enabled: !sectionModel.updating && section.toolUpdates !== null
        Accessible.name: text
        Accessible.description: toolTip
        onClicked: sectionModel.updateYtDlp()
    }

    Column {
        width: section.width
        spacing: 4
        visible: sectionModel.updating

        AppProgressBar {
            width: parent.width
            indeterminate: true
        }
        AppText {
            objectName: "updateStep"
            width: parent.width
            text: sectionModel.updateStep
            textStyle: AppTheme.typography.bodySmall
            wrapMode: Text.Wrap
        }
    }

    AppText {
        objectName: "updateResult"
        width: section.width
        visible: text.length > 0 && !sectionModel.updating
        text: sectionModel.updateResult
        wrapMode: Text.Wrap
        color: sectionModel.updateSucceeded ? AppTheme.colors.onSurface : AppTheme.colors.error
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
