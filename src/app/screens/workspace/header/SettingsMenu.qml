pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The settings menu: the three theme modes with the current one checked, a divider, "Use cookies
// from" (which opens the cookie menu), "Language" (which opens the language menu), "Notify when clips finish" (where the desktop can notify),
// "Clear cache" and "About Tessaro!". It opens with the current mode's entry highlighted.
HeaderMenu {
    id: menu

    property int themeMode
    property bool canClearCache
    // Null where the program shows nothing outside its window.
    property DesktopPresence desktop
    // Null where cookies are not offered.
    property CookieSetting cookies

    signal themeModeSelected(int mode)
    signal clearCache()
    signal aboutRequested()
    signal cookieMenuRequested()
    signal languageMenuRequested()

    function languageName(code: string): string {
        for (const language of LanguageSetting.languages) {
            if (language.code === code)
                return language.name
        }
        return code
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
        text: qsTr("Use system theme")
    }
    ThemeEntry {
        objectName: "lightEntry"
        mode: ThemeMode.Light
        text: qsTr("Light")
    }
    ThemeEntry {
        objectName: "darkEntry"
        mode: ThemeMode.Dark
        text: qsTr("Dark")
    }

    MenuDivider {
        objectName: "divider"
    }

    SettingsMenuEntry {
        objectName: "cookiesEntry"
        text: menu.cookies === null || menu.cookies.label.length === 0
              ? qsTr("Use cookies from")
              //: The settings menu's cookie entry; %1 is a browser's name or "Cookies file".
              : qsTr("Use cookies from: %1").arg(menu.cookies.label)
        visible: menu.cookies !== null
        height: visible ? implicitHeight : 0
        onTriggered: menu.cookieMenuRequested()
    }
    SettingsMenuEntry {
        objectName: "languageEntry"
        //: The settings menu's language entry; %1 is the language's own name, or "System".
        text: qsTr("Language: %1").arg(LanguageSetting.choice === ""
                                        ? qsTr("System") : menu.languageName(LanguageSetting.choice))
        onTriggered: menu.languageMenuRequested()
    }
    SettingsMenuEntry {
        objectName: "notifyEntry"
        text: qsTr("Notify when clips finish")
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
        text: qsTr("Clear cache")
        enabled: menu.canClearCache
        onTriggered: menu.clearCache()
    }
    SettingsMenuEntry {
        objectName: "aboutEntry"
        text: qsTr("About Tessaro!")
        onTriggered: menu.aboutRequested()
    }
}
