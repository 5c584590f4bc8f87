pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The look of the header's menus (the settings menu and the one it opens for the cookies): a raised
// surface of 48-high entries as wide as the widest. It opens with its checked entry highlighted,
// so that the arrow keys start from there.
T.Menu {
    id: menu

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    topPadding: 8
    bottomPadding: 8
    margins: 8
    modal: false
    focus: true

    onOpened: {
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i) as SettingsMenuEntry
            if (entry && entry.checked) {
                currentIndex = i
                return
            }
        }
    }

    delegate: SettingsMenuEntry {}

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < menu.count; ++i)
                widest = Math.max(widest, menu.itemAt(i).implicitWidth)
            return widest
        }
        model: menu.contentModel
        interactive: false
        clip: true
        currentIndex: menu.currentIndex
        highlightMoveDuration: 0
    }

    background: Item {
        implicitWidth: 200
        SoftShadow {
            anchors.fill: parent
            radius: 4
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: AppTheme.colors.surfaceContainer
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 90 }
    }
}
