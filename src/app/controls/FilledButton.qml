pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The main action of a form: a crimson rounded button with a bold label.
T.Button {
    id: control

    property string toolTip

    Accessible.description: toolTip

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 24
    rightPadding: 24
    topPadding: 10
    bottomPadding: 10
    font.pixelSize: AppTheme.typography.labelLarge.font.pixelSize
    font.letterSpacing: AppTheme.typography.labelLarge.letterSpacing
    font.weight: Font.DemiBold

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.enabled ? AppTheme.colors.onPrimary
                               : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: AppTheme.buttonRadius
        color: control.enabled ? AppTheme.colors.primary
                               : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.12)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onPrimary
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
