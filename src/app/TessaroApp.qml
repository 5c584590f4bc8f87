pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// The root of the application: holds the theme mode and shows the one workspace screen.
Item {
    id: root

    // The application controller, made by the start-up.
    required property ClipController controller
    // A ThemeMode value. Every start begins with System; the mode is never stored.
    property int themeMode: ThemeMode.System
    readonly property bool usesDarkTheme: AppTheme.usesDarkTheme(themeMode,
                                                                 SystemAppearance.prefersDark)

    // Stores the chosen mode and lets everything that depends on it follow; choosing the mode
    // that is already current changes nothing visible.
    function changeThemeMode(mode: int) {
        themeMode = mode
    }

    onUsesDarkThemeChanged: AppTheme.dark = usesDarkTheme
    // The first frame shows the right theme at once rather than fading into it.
    Component.onCompleted: AppTheme.setDarkWithoutTransition(usesDarkTheme)

    ClipWorkspace {
        anchors.fill: parent
        controller: root.controller
        themeMode: root.themeMode
        onThemeModeSelected: mode => root.changeThemeMode(mode)
    }
}
