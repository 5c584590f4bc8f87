pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// A page with the header and the cache problem row at its top, wired as the workspace screen wires
// them, the root's theme mode and its own notice.
Rectangle {
    id: page

    property int themeMode: ThemeMode.Light
    property ClipController controller
    // How often a theme entry was chosen.
    property int themeChoices: 0
    readonly property bool usesDarkTheme: AppTheme.usesDarkTheme(themeMode,
                                                                 SystemAppearance.prefersDark)

    onUsesDarkThemeChanged: AppTheme.dark = usesDarkTheme
    Component.onCompleted: AppTheme.setDarkWithoutTransition(usesDarkTheme)

    color: AppTheme.pageBackground

    CacheClearingViewModel {
        id: cacheClearing
        cache: page.controller ? page.controller.cache : null
        onNoticeRequested: text => Notices.post(text)
    }

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 8

        BrandHeader {
            objectName: "header"
            width: parent.width
            themeMode: page.themeMode
            canClearCache: page.controller ? page.controller.cache.canClearCache : false
            desktop: page.controller ? page.controller.desktop : null
            cookies: page.controller ? page.controller.cookies : null
            onThemeModeSelected: mode => {
                ++page.themeChoices
                page.themeMode = mode
            }
            onClearCache: cacheClearing.clearCache()
        }

        CacheProblemRow {
            objectName: "cacheProblemRow"
            width: parent.width
            message: page.controller ? page.controller.cache.cacheError : ""
            canClearCache: page.controller ? page.controller.cache.canClearCache : false
            onRetryRequested: cacheClearing.clearCache()
        }
    }

    AppNotice {
        id: notice
        objectName: "notice"
        timeout: 0
    }
}
