pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A thin linear progress bar; indeterminate while the amount of work is unknown.
T.ProgressBar {
    id: control

    // The height of the bar's track and of its filled part.
    property real trackHeight: 4

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: control.trackHeight
        clip: control.indeterminate

        Rectangle {
            width: control.indeterminate ? parent.width * 0.4 : control.visualPosition * parent.width
            height: parent.height
            radius: AppTheme.progressRadius
            color: AppTheme.colors.primary

            XAnimator on x {
                running: control.indeterminate && control.visible
                loops: Animation.Infinite
                from: -control.availableWidth * 0.4
                to: control.availableWidth
                duration: 1400
                easing.type: Easing.InOutCubic
            }
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: control.trackHeight
        y: (control.height - height) / 2
        height: control.trackHeight
        radius: AppTheme.progressRadius
        color: AppTheme.colors.surfaceContainerHighest
    }
}
