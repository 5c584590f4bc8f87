pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A modal dialog centred over the window: the rounded surface with its shadow, the scrim behind
// it and the fade in and out. What it holds, its width and how it closes are the user's.
T.Dialog {
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 24

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: 28
        }
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: AppTheme.colors.surfaceContainerHigh
        }
    }

    T.Overlay.modal: Rectangle {
        color: AppTheme.withOpacity(AppTheme.colors.scrim, 0.32)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
}
