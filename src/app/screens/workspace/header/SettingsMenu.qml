pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The settings menu: the three theme modes with the current one checked, a divider, "Notify when
// clips finish" (where the desktop can notify), "Clear cache" and "About Tessaro!". It opens with the current mode's entry highlighted, so that the arrow keys
// start from there.
T.Menu {
    id: menu

    property int themeMode
    property bool canClearCache
    // Null where the program shows nothing outside its window.
    property DesktopPresence desktop

    signal themeModeSelected(int mode)
    signal clearCache()
    signal aboutRequested()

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

    component ThemeEntry: SettingsMenuEntry {
        required property int mode

        checkable: true
        checked: menu.themeMode === mode
        // The menu shows the mode it is given; choosing an entry only reports it.
        onToggled: checked = Qt.binding(() => menu.themeMode === mode)
        onTriggered: menu.themeModeSelected(mode)
    }

    ThemeEntry {
        objectName: "systemEntry"
        mode: ThemeMode.System
        text: "Use system theme"
    }
    ThemeEntry {
        objectName: "lightEntry"
        mode: ThemeMode.Light
        text: "Light"
    }
    ThemeEntry {
        objectName: "darkEntry"
        mode: ThemeMode.Dark
        text: "Dark"
    }

    T.MenuSeparator {
        objectName: "divider"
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

    SettingsMenuEntry {
        objectName: "notifyEntry"
        text: "Notify when clips finish"
        visible: menu.desktop !== null
        height: visible ? implicitHeight : 0
        checkable: true
        checked: menu.desktop !== null && menu.desktop.notifyWhenClipsFinish
        onToggled: {
            menu.desktop.notifyWhenClipsFinish = checked
            checked = Qt.binding(() => menu.desktop !== null && menu.desktop.notifyWhenClipsFinish)
        }
    }
    SettingsMenuEntry {
        objectName: "clearCacheEntry"
        text: "Clear cache"
        enabled: menu.canClearCache
        onTriggered: menu.clearCache()
    }
    SettingsMenuEntry {
        objectName: "aboutEntry"
        text: "About Tessaro!"
        onTriggered: menu.aboutRequested()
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
