pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// "Language": the system's, then each language there is a translation for, named in itself; the
// current choice is checked. A choice takes effect at once and is remembered.
HeaderMenu {
    id: menu

    readonly property string choice: LanguageSetting.choice

    component ChoiceEntry: SettingsMenuEntry {
        required property string choice

        checkable: true
        checked: menu.choice === choice
        // The menu shows the setting; choosing an entry only asks for it.
        onToggled: checked = Qt.binding(() => menu.choice === choice)
        onTriggered: LanguageSetting.choose(choice)
    }

    Connections {
        target: LanguageSetting
        function onSettingNotSaved(message: string) {
            Notices.post(message)
        }
    }

    ChoiceEntry {
        objectName: "systemLanguageEntry"
        choice: ""
        //: The language entry that follows the operating system's language.
        text: qsTr("System")
    }

    Instantiator {
        model: LanguageSetting.languages
        // A language's own name ("Deutsch") is not translated: it is what its speakers look for.
        delegate: ChoiceEntry {
            required property var modelData
            objectName: "languageEntry_" + modelData.code
            choice: modelData.code
            text: modelData.name
        }
        onObjectAdded: (index, entry) => menu.insertItem(index + 1, entry)
        onObjectRemoved: (index, entry) => menu.removeItem(entry)
    }
}
