pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// An error or warning of a job: a head with the title and the message's first line that opens
// and closes the whole message below it. Whether it is open is kept by the owner (the job list
// model), which hears about a click through toggled(); the block itself holds no state.
Column {
    id: block

    property string title
    property string message
    // The first line of the message, as the job list model gives it.
    property string head
    property color color
    property bool open

    signal toggled()

    spacing: 4

    T.AbstractButton {
        id: headButton
        objectName: "messageHead"

        width: block.width
        implicitHeight: headColumn.implicitHeight + topPadding + bottomPadding
        padding: 4
        leftPadding: 6
        rightPadding: 6
        focusPolicy: Qt.StrongFocus
        onClicked: block.toggled()

        Accessible.role: Accessible.Button
        //: A card's error or warning block for screen readers: its heading, shown open.
        Accessible.name: block.open ? qsTr("%1, open").arg(block.title)
                                    //: A card's error or warning block for screen readers: its heading, shown closed.
                                    : qsTr("%1, closed").arg(block.title)
        Accessible.description: block.head

        contentItem: Item {
            implicitHeight: headColumn.implicitHeight

            Column {
                id: headColumn
                width: parent.width - arrow.width - 8

                AppText {
                    width: parent.width
                    text: block.title
                    textStyle: AppTheme.typography.labelMedium
                    color: block.color
                }
                AppText {
                    objectName: "messageHeadLine"
                    width: parent.width
                    text: block.head
                    textStyle: AppTheme.typography.bodySmall
                    color: block.color
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    visible: text.length > 0
                }
            }

            DropArrow {
                id: arrow
                anchors.right: parent.right
                y: 6
                color: block.color
                rotation: block.open ? 180 : 0
            }
        }

        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: block.color
                opacity: headButton.down ? 0.12 : headButton.hovered ? 0.06 : 0
            }
            FocusRing {
                controlRadius: 6
                anchors.margins: -1
                visible: headButton.visualFocus
            }
        }
    }

    // Holds the text only while open: a closed block costs no layout of the whole message.
    Flickable {
        id: box
        objectName: "messageBody"
        width: block.width
        // Grows with the text up to 240, then scrolls.
        height: Math.min(body.implicitHeight, 240)
        visible: block.open
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        TextEdit {
            id: body
            objectName: "messageText"
            x: 6
            width: box.width - 12
            text: block.open ? block.message : ""
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font: AppTheme.typography.bodySmall.font
            color: block.color
            selectionColor: AppTheme.selectionColor
            selectedTextColor: AppTheme.colors.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: block.title
            Accessible.description: text
        }
    }
}
