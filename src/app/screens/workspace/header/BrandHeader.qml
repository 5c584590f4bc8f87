pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The top row of the workspace: the product name, and the settings menu that switches the theme,
// clears the temporary source cache and opens the about dialog. It holds no state of its own:
// everything it shows comes from its properties, which the screen keeps bound.
Item {
    id: header

    // The current theme mode (system, light, dark), checked in the menu.
    required property int themeMode
    // Whether a clear may start now: no clip is being made and no maintenance runs.
    property bool canClearCache
    // Gives the about dialog the tools to list.
    property ToolUpdates toolUpdates
    property DesktopPresence desktop
    // "Use cookies from"; null: the menu has no such entry.
    property CookieSetting cookies

    // A yt-dlp update from the about dialog finished with this result.

    // A theme entry was chosen, also the current one.
    signal themeModeSelected(int mode)
    // "Clear cache" was chosen; the screen runs its clear and reports the outcome.
    signal clearCache()

    implicitWidth: 400
    implicitHeight: 56

    function openMenu() {
        focusReturn.remember(settingsButton)
        settingsMenu.open()
    }

    // The menu and the about dialog give the focus back to the settings button.
    FocusReturn {
        id: focusReturn
    }

    Text {
        id: title
        anchors.left: parent.left
        anchors.right: settingsButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        // Two colour runs in one text, so the word keeps its kerning: the first part and the
        // closing mark in the accent colour, the rest plain.
        textFormat: Text.StyledText
        text: BrandHeaderViewModel.titleMarkup(AppTheme.colors.primary, title.plainColor)
        readonly property color plainColor: AppTheme.dark ? "#ffffff" : AppTheme.colors.onSurface
        font: AppTheme.typography.titleLarge.font
        elide: Text.ElideRight

        Accessible.role: Accessible.StaticText
        Accessible.name: "Tessaro!"
    }

    T.Button {
        id: settingsButton
        objectName: "settingsButton"

        readonly property string iconName: BrandHeaderViewModel.iconName(header.themeMode)

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 40
        implicitHeight: 40
        padding: 0
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus

        Accessible.name: qsTr("Settings")
        Accessible.description: header.themeMode === ThemeMode.Light ? qsTr("Light theme")
                              : header.themeMode === ThemeMode.Dark ? qsTr("Dark theme")
                              : qsTr("Theme follows the system")

        onClicked: header.openMenu()
        // Buttons answer Space by themselves; Enter opens the menu as well.
        Keys.onReturnPressed: header.openMenu()
        Keys.onEnterPressed: header.openMenu()

        contentItem: ThemeModeIcon {
            name: settingsButton.iconName
            color: AppTheme.colors.onSurfaceVariant
        }

        background: Rectangle {
            radius: width / 2
            color: settingsButton.down || settingsMenu.visible
                   ? AppTheme.withOpacity(AppTheme.colors.onSurface, 0.10)
                   : settingsButton.hovered ? AppTheme.withOpacity(AppTheme.colors.onSurface, 0.08)
                                            : "transparent"

            FocusRing {
                controlRadius: 20
                visible: settingsButton.visualFocus
            }
        }

        LazyToolTip {
            owner: settingsButton
            toolTipName: "settingsToolTip"
            text: qsTr("Settings")
            shown: settingsButton.hovered && !settingsMenu.visible
        }
    }

    // Opens the about dialog, whose tools section lists each tool's state.
    function openAbout() {
        aboutDialog.open()
    }

    SettingsMenu {
        id: settingsMenu
        objectName: "settingsMenu"
        themeMode: header.themeMode
        canClearCache: header.canClearCache
        desktop: header.desktop
        cookies: header.cookies
        x: settingsButton.x + settingsButton.width - width
        y: settingsButton.y + settingsButton.height + 4

        onThemeModeSelected: mode => header.themeModeSelected(mode)
        onClearCache: header.clearCache()
        onAboutRequested: aboutDialog.open()
        onCookieMenuRequested: cookieMenu.open()
        onLanguageMenuRequested: languageMenu.open()
        // Not while the about dialog or a menu chosen from this one takes over.
        onClosed: {
            if (!aboutDialog.visible && !cookieMenu.visible && !languageMenu.visible)
                focusReturn.restore()
        }
    }

    // Where the settings menu was, in its place.
    LanguageMenu {
        id: languageMenu
        objectName: "languageMenu"
        x: settingsButton.x + settingsButton.width - width
        y: settingsButton.y + settingsButton.height + 4
        onClosed: focusReturn.restore()
    }

    // Where the settings menu was, in its place.
    CookieMenu {
        id: cookieMenu
        objectName: "cookieMenu"
        cookies: header.cookies
        x: settingsButton.x + settingsButton.width - width
        y: settingsButton.y + settingsButton.height + 4
        onFileChooserRequested: header.openCookieFileChooser()
        onClosed: focusReturn.restore()
    }

    property QtObject cookieFileChooser: null

    // Made when first asked for: the dialogs module loads only then. One that cannot be made (a
    // missing or broken dialogs module) says why in a notice.
    function openCookieFileChooser() {
        if (!cookieFileChooser) {
            const component = Qt.createComponent(Qt.resolvedUrl("CookieFileDialog.qml"))
            if (component.status === Component.Ready)
                cookieFileChooser = component.createObject(header, { cookies: header.cookies })
            if (!cookieFileChooser) {
                Notices.post(qsTr("Could not open the file chooser. %1").arg(component.errorString().trim()))
                return
            }
        }
        cookieFileChooser.open()
    }

    AboutDialog {
        id: aboutDialog
        objectName: "aboutDialog"
        toolUpdates: header.toolUpdates
        onClosed: focusReturn.restore()
    }
}
