pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// One entry of the settings menu: 48 high, a check mark in front when it is checkable and checked,
// and a tint while it is highlighted by the keyboard or the pointer.
T.MenuItem {
    id: entry

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 16
    spacing: 12
    font: AppTheme.typography.bodyLarge.font
    hoverEnabled: true

    Accessible.name: text
    Accessible.checkable: checkable
    Accessible.checked: checked

    indicator: CheckGlyph {
        x: entry.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: entry.checkable && entry.checked
        color: entry.enabled ? AppTheme.colors.onSurface
                             : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
    }

    contentItem: Text {
        // Every entry leaves room for the check mark, so the labels line up.
        leftPadding: 18 + entry.spacing
        text: entry.text
        font: entry.font
        color: entry.enabled ? AppTheme.colors.onSurface
                             : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 200
        color: !entry.enabled ? "transparent"
             : entry.down ? AppTheme.withOpacity(AppTheme.colors.onSurface, 0.12)
             : entry.highlighted ? AppTheme.withOpacity(AppTheme.colors.onSurface, 0.10)
             : entry.hovered ? AppTheme.withOpacity(AppTheme.colors.onSurface, 0.08) : "transparent"
    }
}
