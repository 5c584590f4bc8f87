pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// "Use cookies from": None, the browsers yt-dlp can read (those found on this machine first),
// and a cookies file chosen with the file chooser; the current choice is checked.
HeaderMenu {
    id: menu

    // Null: nothing to offer (the menu is never opened then).
    property CookieSetting cookies

    readonly property string choice: cookies ? cookies.choice : ""

    // "Cookies file…" was chosen: the header opens the file chooser.
    signal fileChooserRequested()

    component ChoiceEntry: SettingsMenuEntry {
        required property string choice

        checkable: true
        checked: menu.choice === choice
        // The menu shows the setting; choosing an entry only asks for it.
        onToggled: checked = Qt.binding(() => menu.choice === choice)
        onTriggered: menu.cookies.choose(choice)
    }

    // A choice the preferences could not keep holds for this run; the user is told.
    Connections {
        target: menu.cookies
        function onSettingNotSaved(message: string) {
            Notices.post(message)
        }
    }

    ChoiceEntry {
        objectName: "noCookiesEntry"
        choice: ""
        text: qsTr("None")
    }

    Instantiator {
        model: menu.cookies ? menu.cookies.browsers : []
        delegate: ChoiceEntry {
            required property var modelData
            objectName: "browserEntry_" + modelData.choice.slice("browser:".length)
            choice: modelData.choice
            //: A browser that is not installed; %1 is its name.
            text: modelData.installed ? modelData.label : qsTr("%1 (not found)").arg(modelData.label)
        }
        onObjectAdded: (index, entry) => menu.insertItem(index + 1, entry)
        onObjectRemoved: (index, entry) => menu.removeItem(entry)
    }

    MenuDivider {}

    SettingsMenuEntry {
        objectName: "cookiesFileEntry"
        text: qsTr("Cookies file…")
        checkable: true
        checked: menu.choice.startsWith("file:")
        onToggled: checked = Qt.binding(() => menu.choice.startsWith("file:"))
        onTriggered: menu.fileChooserRequested()
    }
}
