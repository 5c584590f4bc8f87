pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A thin linear progress bar; indeterminate while the amount of work is unknown.
T.ProgressBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 4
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
        implicitHeight: 4
        y: (control.height - height) / 2
        height: 4
        radius: AppTheme.progressRadius
        color: AppTheme.colors.surfaceContainerHighest
    }
}
