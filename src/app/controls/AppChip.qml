pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A chip naming one chosen entry, with a button that removes it.
T.Control {
    id: control

    property string text
    property string toolTip
    property string deleteToolTip
    property bool deletable: true

    // `byKeyboard`: the delete button had the focus (Tab, then Space); a click never takes it.
    signal deleteClicked(bool byKeyboard)

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(32, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: deletable ? 6 : 12
    hoverEnabled: true
    font: AppTheme.typography.labelLarge.font

    contentItem: Row {
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.enabled ? AppTheme.colors.onSurfaceVariant
                                   : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
        }

        T.AbstractButton {
            id: deleteButton
            anchors.verticalCenter: parent.verticalCenter
            visible: control.deletable
            implicitWidth: 20
            implicitHeight: 20
            hoverEnabled: true
            // Reached with Tab; a click removes the chip without moving the focus here.
            focusPolicy: Qt.TabFocus
            Accessible.name: control.deleteToolTip.length > 0 ? control.deleteToolTip
                                                              : control.text
            onClicked: control.deleteClicked(activeFocus)

            contentItem: Item {
                CrossGlyph {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    stroke: 1.6
                    color: control.enabled ? AppTheme.colors.onSurfaceVariant
                                           : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
                }
            }

            background: Rectangle {
                radius: width / 2
                color: AppTheme.colors.onSurface
                opacity: deleteButton.down ? 0.12 : deleteButton.hovered ? 0.08 : 0
                FocusRing {
                    controlRadius: parent.radius
                    anchors.margins: -2
                    visible: deleteButton.visualFocus
                }
            }

            LazyToolTip {
                owner: deleteButton
                text: control.deleteToolTip
                shown: deleteButton.hovered && text.length > 0
            }
        }
    }

    background: Rectangle {
        implicitHeight: 32
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: control.enabled ? AppTheme.colors.outlineVariant
                                      : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.12)
    }

    LazyToolTip {
        owner: control
        text: control.toolTip
        shown: control.hovered && !deleteButton.hovered && text.length > 0
    }
}
