pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tessaro

// "About Tessaro!": the application's title, what it does and what it stands on with their
// licences. Modal; Close or Escape closes it. Whoever opens it gives the focus back on closed().
AppDialog {
    id: dialog

    width: parent ? Math.min(parent.width - 48, 520) : 520
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight
    bottomPadding: 12
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    title: qsTr("Tessaro! – Paste a Link. Grab Your Clip.")
    // The controller whose tools the "Tools" section lists; they are first read when the dialog
    // first opens, so that starting the program runs none of them.
    property ToolUpdates toolUpdates
    property bool hasOpened: false

    onAboutToShow: {
        if (hasOpened)
            toolsSection.refresh()
        hasOpened = true
    }
    onOpened: closeButton.forceActiveFocus(Qt.PopupFocusReason)

    component AboutLine: AppText {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // One item holds everything, so that assistive technology finds the dialog, named by its
    // title, around its texts and its button.
    contentItem: ColumnLayout {
        spacing: 16

        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        AppText {
            objectName: "aboutTitle"
            Layout.fillWidth: true
            text: dialog.title
            textStyle: AppTheme.typography.headlineSmall
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: details.implicitHeight
            implicitWidth: 472
            contentHeight: details.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: details
                width: parent.width
                spacing: 8

                AboutLine {
                    Layout.bottomMargin: 8
                    text: qsTr("Cuts a section out of an online video and saves it as a clip: paste a link, give a start and an end time, and Tessaro! makes an MKV file in the folder of your choice.")
                    color: AppTheme.colors.onSurfaceVariant
                }
                AboutLine {
                    text: qsTr("Built with")
                    textStyle: AppTheme.typography.titleSmall
                }
                AboutLine { text: qsTr("Qt 6 – GNU Lesser General Public License v3") }
                AboutLine {
                    Layout.bottomMargin: 8
                    text: qsTr("QCoro – MIT License")
                }
                AboutLine {
                    text: qsTr("External tools")
                    textStyle: AppTheme.typography.titleSmall
                }
                AboutLine {
                    text: qsTr("FFmpeg and FFprobe – GNU Lesser General Public License v2.1 or later; GNU General Public License v2 or later for builds with its optional GPL parts")
                }
                AboutLine { text: qsTr("yt-dlp – The Unlicense") }
                AboutLine { text: qsTr("Deno – MIT License") }

                ToolsSection {
                    id: toolsSection
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    visible: dialog.toolUpdates !== null
                    toolUpdates: dialog.hasOpened ? dialog.toolUpdates : null
                }
            }
        }

        TextButton {
            id: closeButton
            objectName: "aboutCloseButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Close")
            onClicked: dialog.close()
        }
    }
}
