pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A scroll bar for a list that scrolls inside its panel: shown whenever there is more than fits,
// so that a long list never looks cut off, and hidden when everything shows. The thumb can be
// dragged; a press on the track pages.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    minimumSize: 0.1
    policy: T.ScrollBar.AlwaysOn
    visible: size < 1.0

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: width / 2
        color: control.pressed || control.hovered ? AppTheme.colors.onSurfaceVariant
                                                  : AppTheme.colors.outline
    }
}
