pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A low-emphasis action, such as a retry under a message or a dialog's close: the label alone in
// the accent colour, with a tint on hover and press. Enter presses it as well as Space.
T.Button {
    id: control

    property string toolTip
    // The label's colour while enabled.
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

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 40
        radius: AppTheme.buttonRadius
        color: !control.enabled ? "transparent"
             : control.down ? AppTheme.withOpacity(control.labelColor, 0.12)
             : control.hovered ? AppTheme.withOpacity(control.labelColor, 0.08) : "transparent"

        FocusRing {
            visible: control.visualFocus
        }
    }

    AppToolTip {
        text: control.toolTip
        visible: control.hovered && text.length > 0
    }
}
