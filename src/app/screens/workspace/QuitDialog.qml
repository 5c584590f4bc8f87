pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tessaro

// Asked when the window is closed while clips are not finished: "Quit" ends the program (the
// running tool is stopped as at any shutdown), "Keep working" or Escape leaves everything as it
// was. Modal; "Keep working" has the focus, so that a stray Enter loses nothing.
AppDialog {
    id: dialog

    // "2 clips are not finished. Quit anyway?"
    property string question

    signal quitChosen()

    width: parent ? Math.min(parent.width - 48, 440) : 440
    bottomPadding: 16
    closePolicy: T.Popup.CloseOnEscape

    onOpened: keepButton.forceActiveFocus(Qt.PopupFocusReason)

    contentItem: ColumnLayout {
        spacing: 24

        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.question

        AppText {
            objectName: "quitQuestion"
            Layout.fillWidth: true
            text: dialog.question
            textStyle: AppTheme.typography.titleMedium
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            TextButton {
                id: keepButton
                objectName: "keepWorkingButton"
                text: qsTr("Keep working")
                onClicked: dialog.close()
            }
            FilledButton {
                objectName: "quitButton"
                text: qsTr("Quit")
                onClicked: {
                    dialog.close()
                    dialog.quitChosen()
                }
            }
        }
    }
}
