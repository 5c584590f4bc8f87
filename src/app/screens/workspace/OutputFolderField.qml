pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The folder clips are saved to, as text the user can type over, with a button at its end that
// opens the folder chooser. Without the focus the field shows a short label of the path (a desktop
// portal's machine-made prefix left out); with it, the full path. The full path always stays in
// `input`, which belongs to the screen, and in the field's tooltip.
Item {
    id: control

    // The full folder path.
    property string input
    // The folder chooser is open.
    property bool choosing

    // After every user edit, with the field's whole text.
    signal edited(string text)
    // Enter in the field.
    signal submitted(string text)
    // The chooser button was pressed.
    signal chooseRequested()

    readonly property alias field: field
    readonly property alias chooserButton: chooser

    implicitWidth: field.implicitWidth
    implicitHeight: field.implicitHeight

    AppTextField {
        id: field
        objectName: "outputFolderField"
        width: control.width
        label: qsTr("Output folder")
        placeholderText: qsTr("Choose an output folder")
        toolTip: control.input
        rightPadding: AppTheme.fieldPadding + chooser.width + 4
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        EnterKey.type: Qt.EnterKeyDone
        // What is shown follows the path and the focus; the same text again changes nothing, so
        // the caret stays where the user is typing.
        text: activeFocus ? control.input : PortalPathPresentation.outputFolderLabel(control.input)
        onTextEdited: control.edited(text)
        onAccepted: {
            control.submitted(control.input)
            // Done: the field lets go and shows the label again.
            focus = false
        }
        Accessible.name: label
        Accessible.description: control.input
    }

    T.Button {
        id: chooser
        objectName: "chooseFolderButton"
        x: control.width - AppTheme.fieldPadding + 6 - width
        y: (field.height - field.bottomInset - height) / 2
        implicitWidth: 36
        implicitHeight: 36
        enabled: !control.choosing
        hoverEnabled: true
        Accessible.name: qsTr("Choose output folder")
        Accessible.description: qsTr("Choose output folder")
        // The text field gives up the focus first, so a chosen folder shows as its label.
        onClicked: {
            field.focus = false
            control.chooseRequested()
        }
        // Enter presses the button, as Space does.
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: AppTheme.colors.onSurface
                opacity: !chooser.enabled ? 0 : chooser.down ? 0.12 : chooser.hovered ? 0.08 : 0
            }
            FocusRing {
                controlRadius: width / 2
                visible: chooser.visualFocus
            }
        }

        contentItem: Item {
            FolderGlyph {
                anchors.centerIn: parent
                width: 21
                height: 21
                visible: !control.choosing
                color: AppTheme.colors.onSurfaceVariant
            }
        }

        // Made only while the chooser is open: nothing to build for the first frame.
        Loader {
            objectName: "chooserSpinner"
            anchors.centerIn: parent
            width: 18
            height: 18
            active: control.choosing
            // By file: a component declared here could not be made inside the button's content.
            source: "../../controls/BusySpinner.qml"
        }

        LazyToolTip {
            owner: chooser
            text: qsTr("Choose output folder")
            shown: chooser.hovered
        }
    }
}
