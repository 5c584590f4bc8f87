pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// An on/off switch with its label to the right, or, as a form's row, its label at the start and
// the track at the end. Either way the label is part of the control: the whole of it is the hit
// area, the focus target and the tooltip's area, and its text names it for assistive technology.
T.Switch {
    id: control

    property string toolTip
    // The label at the start, wrapping as needed, and the track at the end.
    property bool indicatorAtEnd: false

    Accessible.name: text
    Accessible.description: toolTip
    hoverEnabled: true

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 4
    spacing: 12
    font: AppTheme.typography.bodyLarge.font

    indicator: Rectangle {
        id: track
        x: control.indicatorAtEnd ? control.width - control.rightPadding - width
                                  : control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 52
        implicitHeight: 32
        radius: height / 2
        color: !control.enabled
               ? (control.checked ? AppTheme.withOpacity(AppTheme.colors.onSurface, 0.12)
                                  : AppTheme.withOpacity(AppTheme.colors.surfaceContainerHighest, 0.12))
               : control.checked ? AppTheme.colors.primary : AppTheme.colors.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: control.enabled ? AppTheme.colors.outline
                                      : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.12)

        Rectangle {
            id: handle
            property real size: control.down ? 28 : control.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? track.width - 4 - width : (track.height - height) / 2
            color: !control.enabled
                   ? (control.checked ? AppTheme.colors.surface
                                      : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38))
                   : control.checked ? AppTheme.colors.onPrimary : AppTheme.colors.outline

            Behavior on x {
                NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
            }
            Behavior on size {
                NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
            }
        }

        // Hover and press feedback around the handle.
        Rectangle {
            width: 40
            height: 40
            radius: 20
            x: handle.x + handle.width / 2 - 20
            anchors.verticalCenter: parent.verticalCenter
            color: control.checked ? AppTheme.colors.primary : AppTheme.colors.onSurface
            opacity: !control.enabled ? 0 : control.down ? 0.12 : control.hovered ? 0.08 : 0
        }

        FocusRing {
            controlRadius: track.radius
            visible: control.visualFocus
        }
    }

    contentItem: AppText {
        leftPadding: !control.indicatorAtEnd && control.text.length > 0
                     ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicatorAtEnd ? control.indicator.width + control.spacing : 0
        text: control.text
        Accessible.ignored: true
        textStyle: AppTheme.typography.bodyLarge
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1
        color: control.enabled ? AppTheme.colors.onSurface
                               : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
        verticalAlignment: Text.AlignVCenter
        wrapMode: control.indicatorAtEnd ? Text.Wrap : Text.NoWrap
        elide: control.indicatorAtEnd ? Text.ElideNone : Text.ElideRight
    }

    LazyToolTip {
        owner: control
        text: control.toolTip
        shown: control.hovered && text.length > 0
    }
}
