pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A low-emphasis action: the label alone in the accent colour, a tint under the pointer.
T.Button {
    id: control

    property string toolTip
    // The label's colour while enabled: the accent, or the text colour of a message it sits under.
    property color labelColor: AppTheme.colors.primary

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    hoverEnabled: true
    font: AppTheme.typography.labelLarge.font
    Accessible.name: text
    Accessible.description: toolTip
    // Enter presses the focused button, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.enabled ? control.labelColor
                               : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        implicitWidth: 48
        implicitHeight: 40

        Rectangle {
            anchors.fill: parent
            radius: AppTheme.buttonRadius
            color: control.labelColor
            opacity: !control.enabled ? 0 : control.down ? 0.12 : control.hovered ? 0.08 : 0
        }

        FocusRing {
            visible: control.visualFocus
        }
    }

    LazyToolTip {
        owner: control
        text: control.toolTip
        shown: control.hovered && text.length > 0
    }
}
