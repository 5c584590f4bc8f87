import QtQuick
import QtQuick.Templates as T
import Tessaro

// The thin line between groups of a header menu's entries.
T.MenuSeparator {
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    topPadding: 8
    bottomPadding: 8
    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        color: AppTheme.colors.outlineVariant
    }
}
