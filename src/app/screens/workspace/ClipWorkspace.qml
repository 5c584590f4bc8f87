pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The workspace screen: the clip form beside the clip queue, on the page background. It shows the
// current theme mode in its settings menu and hands a newly chosen mode up to the root. What the
// form does lives in ClipWorkspaceViewModel; this file lays it out and binds to it.
Rectangle {
    id: screen

    required property int themeMode

    signal themeModeSelected(int mode)

    // The application controller, from whoever shows the screen. Only the screen's view model
    // works it; everything below binds to the view model.
    required property ClipController controller
    readonly property ClipWorkspaceViewModel workspaceModel: workspace
    // Narrow windows get slimmer margins and a compact queue.
    readonly property bool compact: width < 650
    // The folder chooser, loaded on first use: the dialogs module is not needed for the first
    // frame. Tests point it at one that cannot load.
    property url folderChooserSource: Qt.resolvedUrl("FolderChooserDialog.qml")
    property QtObject folderChooser: null
    // Set once the user has answered "Quit": the next close goes through.
    property bool quitConfirmed: false

    color: AppTheme.pageBackground

    ClipWorkspaceViewModel {
        id: workspace
        controller: screen.controller
    }

    // Clears the source cache for the header's menu and the cache problem row, then reports.
    CacheClearingViewModel {
        id: cacheClearing
        cache: workspace.cache
        onNoticeRequested: text => Notices.post(text)
    }
    Component.onCompleted: workspace.start()

    // The tools are looked at once the first frame is up, never before it.
    Connections {
        id: firstFrame
        target: screen.Window.window
        enabled: workspace.setup !== null
        function onFrameSwapped() {
            firstFrame.enabled = false
            workspace.setup.checkAtStart()
        }
    }

    // Closing the window with clips still to make asks first. (A logout or a SIGTERM ends the
    // process without a close request, so they never wait for an answer.)
    Connections {
        target: screen.Window.window
        function onClosing(close) {
            if (screen.quitConfirmed || !workspace.queue || workspace.queue.unfinishedCount === 0)
                return
            close.accepted = false
            quitDialog.open()
        }
    }
    QuitDialog {
        id: quitDialog
        objectName: "quitDialog"
        question: qsTr("%n clips are not finished. Quit anyway?", "",
                       workspace.queue ? workspace.queue.unfinishedCount : 0)
        onQuitChosen: {
            screen.quitConfirmed = true
            screen.Window.window.close()
        }
    }

    // Notifications are for a window the user is not looking at; clicking one brings it back.
    Binding {
        target: workspace.desktop
        property: "windowActive"
        value: screen.Window.active
        when: workspace.desktop !== null
    }
    Connections {
        target: workspace.desktop
        function onRaiseRequested() {
            const window = screen.Window.window
            if (!window)
                return
            if (window.visibility === Window.Minimized)
                window.showNormal()
            window.raise()
            window.requestActivate()
        }
        function onSettingNotSaved(message: string) {
            Notices.post(message)
        }
    }

    // A field set from code shows its caret after its last character.
    Connections {
        target: workspace
        function onInputReplaced(field: int) {
            const input = field === ClipWorkspaceViewModel.UrlField ? urlField
                        : field === ClipWorkspaceViewModel.StartField ? startField : endField
            input.select(input.length, input.length)
        }
        function onFolderChooserRequested(acceptLabel: string) {
            if (!screen.folderChooser) {
                // A chooser that cannot be made (a missing or broken dialogs module) is a
                // chooser that could not open, with the reason the engine gives.
                const component = Qt.createComponent(screen.folderChooserSource)
                if (component.status !== Component.Ready) {
                    workspace.folderChooserFailed(component.errorString().trim())
                    return
                }
                screen.folderChooser = component.createObject(screen, { workspace: workspace })
                if (!screen.folderChooser) {
                    workspace.folderChooserFailed(component.errorString().trim()
                                                  || qsTr("The folder chooser could not be created."))
                    return
                }
            }
            screen.folderChooser.acceptLabel = acceptLabel
            screen.folderChooser.open()
        }
    }

    // A link dragged from a browser and dropped anywhere on the screen goes into the YouTube URL
    // field as a paste there would (a timestamped link fills Start too). A file or an image is
    // refused, which shows the "no drop" cursor.
    DropArea {
        anchors.fill: parent

        function droppedText(drag: var): string {
            if (drag.formats.some(format => format.startsWith("image/")
                                  || format === "application/x-qt-image"))
                return ""
            if (drag.hasUrls) {
                const link = String(drag.urls[0])
                return drag.urls.some(url => String(url).startsWith("file:")) ? "" : link
            }
            return drag.hasText ? drag.text.trim() : ""
        }

        onEntered: drag => drag.accepted = droppedText(drag).length > 0
        onDropped: drop => {
            const text = droppedText(drop)
            if (text.length === 0)
                return
            workspace.linkInputChanged(ClipWorkspaceViewModel.UrlField, text)
            drop.accept(Qt.CopyAction)
        }
    }

    // A row spanning its column: the label at the start, the switch's track at the end. The row
    // is the one control: its hit area, focus target and tooltip area, named by the label.
    component SwitchRow: AppSwitch {
        indicatorAtEnd: true
        leftPadding: 0
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 2 * page.verticalMargin
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        readonly property real horizontalMargin: screen.compact ? 16 : 32
        readonly property real verticalMargin: screen.compact ? 16 : 24

        // Scrolls the least needed to show `target`, and `roomBelow` under it, with 16 pixels to
        // spare, when it is on the page (not in a popup) and the page is shorter than its content.
        function reveal(target: Item, roomBelow: real) {
            let onPage = false
            for (let up = target; up && !onPage; up = up.parent)
                onPage = up === page.contentItem
            if (!onPage || page.contentHeight <= page.height)
                return
            const spare = 16
            const box = target.mapToItem(page.contentItem, 0, 0, target.width, target.height)
            const top = Math.max(0, box.y - spare)
            const bottom = Math.min(page.contentHeight, box.y + box.height + roomBelow + spare)
            if (top < page.contentY || bottom - top > page.height)
                page.contentY = top
            else if (bottom > page.contentY + page.height)
                page.contentY = bottom - page.height
        }

        // The page follows the keyboard focus, whoever moves it: Tab, Shift+Tab or code.
        Connections {
            target: screen.Window.window
            function onActiveFocusItemChanged() {
                const focused = screen.Window.window.activeFocusItem
                if (focused)
                    page.reveal(focused, 0)
            }
        }

        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar
            width: 10
            padding: 2
            policy: page.contentHeight > page.height ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: AppTheme.colors.onSurfaceVariant
                opacity: scrollBar.pressed ? 0.6 : scrollBar.hovered || scrollBar.active ? 0.4 : 0
                Behavior on opacity {
                    NumberAnimation { duration: 150 }
                }
            }
        }

        Column {
            id: content
            width: Math.min(1240, page.width - 2 * page.horizontalMargin)
            x: (page.width - width) / 2
            y: page.verticalMargin
            spacing: 24

            BrandHeader {
                id: brandHeader
                objectName: "brandHeader"
                width: content.width
                themeMode: screen.themeMode
                canClearCache: workspace.cache.canClearCache
                toolUpdates: workspace.tools
                desktop: workspace.desktop
                cookies: workspace.cookies
                onThemeModeSelected: mode => screen.themeModeSelected(mode)
                onClearCache: cacheClearing.clearCache()
            }

            ToolsRow {
                objectName: "toolsRow"
                width: content.width
                setup: workspace.setup
                onDetailsRequested: brandHeader.openAbout()
            }

            CacheProblemRow {
                objectName: "cacheProblemRow"
                width: content.width
                message: workspace.cache.cacheError
                canClearCache: workspace.cache.canClearCache
                onRetryRequested: cacheClearing.clearCache()
            }

            Item {
                id: panels
                width: content.width
                readonly property bool sideBySide: width >= 940
                readonly property real gap: 24
                implicitHeight: sideBySide ? Math.max(formPanel.height, queuePanel.height)
                                           : formPanel.height + gap + queuePanel.height

                WorkspacePanel {
                    id: formPanel
                    objectName: "formPanel"
                    width: panels.sideBySide ? (panels.width - panels.gap) * 11 / 21 : panels.width
                    inset: 20

                    AppText {
                        objectName: "formHeading"
                        text: qsTr("New clip")
                        textStyle: AppTheme.typography.titleLarge
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    AppTextField {
                        id: urlField
                        objectName: "urlField"
                        width: parent.width
                        label: qsTr("YouTube URL")
                        placeholderText: "https://www.youtube.com/watch?v=…"
                        toolTip: qsTr("Paste a timestamped YouTube URL to fill Start.")
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText
                                          | Qt.ImhNoAutoUppercase
                        EnterKey.type: Qt.EnterKeyNext
                        text: workspace.urlInput
                        onTextEdited: workspace.linkInputChanged(ClipWorkspaceViewModel.UrlField, text)
                        Accessible.name: label
                        Accessible.description: toolTip
                    }

                    VideoFactsLine {
                        width: parent.width
                        details: workspace.details
                    }

                    Grid {
                        id: times
                        width: parent.width
                        columns: width >= 350 ? 2 : 1
                        columnSpacing: 16
                        rowSpacing: 16
                        readonly property real fieldWidth:
                            columns === 2 ? (width - columnSpacing) / 2 : width

                        AppTextField {
                            id: startField
                            objectName: "startField"
                            width: times.fieldWidth
                            label: qsTr("Start")
                            placeholderText: "00:00"
                            toolTip: qsTr("Seconds, mm:ss, hh:mm:ss, or 1h2m3s. Paste a timestamped URL to fill YouTube URL and Start. Blank defaults to the source time or 00:00.")
                            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            EnterKey.type: Qt.EnterKeyNext
                            text: workspace.startInput
                            onTextEdited: workspace.linkInputChanged(ClipWorkspaceViewModel.StartField,
                                                                     text)
                            Keys.onPressed: event => {
                                event.accepted = workspace.nudge(ClipWorkspaceViewModel.StartField,
                                    workspace.nudgeStep(event.key, event.modifiers))
                            }
                            Accessible.name: label
                            Accessible.description: toolTip
                        }
                        AppTextField {
                            id: endField
                            objectName: "endField"
                            width: times.fieldWidth
                            label: qsTr("End")
                            placeholderText: "01:30"
                            toolTip: qsTr("Required, later than Start. Seconds, mm:ss, hh:mm:ss, or 1h2m3s. Paste a timestamped URL to fill YouTube URL and End.")
                            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                            EnterKey.type: Qt.EnterKeyNext
                            text: workspace.endInput
                            onTextEdited: workspace.linkInputChanged(ClipWorkspaceViewModel.EndField,
                                                                     text)
                            Keys.onPressed: event => {
                                event.accepted = workspace.nudge(ClipWorkspaceViewModel.EndField,
                                    workspace.nudgeStep(event.key, event.modifiers))
                            }
                            Accessible.name: label
                            Accessible.description: toolTip
                        }
                    }

                    AppDropDown {
                        id: chapterDropDown
                        objectName: "chapterDropDown"
                        width: parent.width
                        visible: count > 0
                        label: qsTr("Chapter")
                        toolTip: qsTr("Fills Start and End with the chapter's range.")
                        model: workspace.details ? workspace.details.chapterLabels : []
                        // What the times match decides, never the combo box's own choice of a
                        // first entry when its model arrives.
                        displayText: workspace.chapterIndex < 0 || workspace.chapterIndex >= count
                                     ? qsTr("No chapter") : model[workspace.chapterIndex]
                        onActivated: index => workspace.chooseChapter(index)
                        onCountChanged: Qt.callLater(() => currentIndex = workspace.chapterIndex)
                        Connections {
                            target: workspace
                            function onChapterIndexChanged() {
                                chapterDropDown.currentIndex = workspace.chapterIndex
                            }
                        }
                        Accessible.name: label
                    }

                    Row {
                        objectName: "framePictures"
                        width: parent.width
                        spacing: 16
                        visible: workspace.previews !== null
                                 && (workspace.previews.start.timeText.length > 0
                                     || workspace.previews.end.timeText.length > 0)
                        FrameTile {
                            objectName: "frameTileStart"
                            width: (parent.width - parent.spacing) / 2
                            //: Names the frame picture at the clip's start, as the Start field does.
                            side: qsTr("Start")
                            picture: workspace.previews ? workspace.previews.start : null
                            onClicked: startField.forceActiveFocus()
                        }
                        FrameTile {
                            objectName: "frameTileEnd"
                            width: (parent.width - parent.spacing) / 2
                            //: Names the frame picture at the clip's end, as the End field does.
                            side: qsTr("End")
                            picture: workspace.previews ? workspace.previews.end : null
                            onClicked: endField.forceActiveFocus()
                        }
                    }

                    AppText {
                        objectName: "durationPreview"
                        visible: text.length > 0
                        text: workspace.durationText
                        textStyle: AppTheme.typography.bodySmall
                        color: AppTheme.colors.onSurfaceVariant
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    OutputFolderField {
                        id: outputFolder
                        width: parent.width
                        input: workspace.outputInput
                        choosing: workspace.choosingDirectory
                        onEdited: text => workspace.outputChanged(text)
                        // Enter creates the clip with the folder as typed.
                        onSubmitted: workspace.createClip()
                        onChooseRequested: workspace.chooseDirectory()
                    }

                    AppDropDown {
                        objectName: "qualityDropDown"
                        width: parent.width
                        label: qsTr("Desired quality")
                        toolTip: qsTr("Choose the highest available quality at or below this selection. Best available has no resolution cap.")
                        model: workspace.qualityLabels
                        currentIndex: workspace.qualityIndex
                        // New labels (another language) reset the box's choice; the model's holds.
                        onModelChanged: currentIndex = Qt.binding(() => workspace.qualityIndex)
                        onActivated: index => workspace.qualityIndex = index
                        Accessible.name: label
                    }

                    SwitchRow {
                        width: parent.width
                        objectName: "subtitlesSwitch"
                        text: qsTr("Download subs")
                        toolTip: qsTr("Embed the selected subtitle languages in the MKV. Missing tracks warn without failing the clip. Settings are saved per queued clip.")
                        checked: workspace.includeSubtitles
                        onToggled: {
                            workspace.includeSubtitles = checked
                            checked = Qt.binding(() => workspace.includeSubtitles)
                        }
                    }

                    SwitchRow {
                        width: parent.width
                        objectName: "autoSubtitlesSwitch"
                        text: qsTr("Include auto generated subs (experimental)")
                        toolTip: qsTr("Include original auto generated and auto translated subtitles. Fetching these subtitles, especially in uncommon languages, can often fail.")
                        // Disabled, it still shows the controller's choice.
                        enabled: workspace.includeSubtitles
                        checked: workspace.subtitles.includeAutoGenerated
                        onToggled: {
                            workspace.setIncludeAutoGeneratedSubtitles(checked)
                            checked = Qt.binding(() => workspace.subtitles.includeAutoGenerated)
                        }
                    }

                    SubtitlePicker {
                        objectName: "subtitlePicker"
                        width: parent.width
                        visible: workspace.includeSubtitles
                        // Turned off, the picker is gone for the user: back on, it starts afresh.
                        onVisibleChanged: if (!visible) reset()
                        // Models changed row by row, so chips keep their focus as others come and go.
                        tracks: workspace.subtitles.trackModel
                        selected: workspace.subtitles.selectedTrackModel
                        loading: workspace.subtitles.loading
                        loaded: workspace.subtitles.loaded
                        loadError: workspace.subtitles.error
                        onLoadRequested: workspace.requestSubtitles()
                        onRetryRequested: workspace.requestSubtitles(true)
                        onSelectionEdited: selection => workspace.subtitles.selectById(selection)
                        onRevealRequested: (target, roomBelow) => page.reveal(target, roomBelow)
                    }

                    Column {
                        width: parent.width
                        spacing: 4
                        visible: workspace.outputFolder.outputDirectoryError.length > 0

                        AppText {
                            objectName: "folderError"
                            width: parent.width
                            text: workspace.outputFolder.outputDirectoryError
                            textStyle: AppTheme.typography.bodySmall
                            color: AppTheme.colors.error
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                            Accessible.ignored: text.length === 0
                        }
                        TextButton {
                            objectName: "retrySavingFolderButton"
                            text: qsTr("Retry saving folder")
                            onClicked: workspace.outputFolder.commitOutputDirectory()
                        }
                    }

                    Rectangle {
                        objectName: "formError"
                        width: parent.width
                        height: formErrorText.implicitHeight + 24
                        visible: workspace.formError.length > 0
                        radius: 12
                        color: AppTheme.colors.errorContainer
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: workspace.formError
                        Accessible.ignored: workspace.formError.length === 0

                        AppText {
                            id: formErrorText
                            x: 16
                            y: 12
                            width: parent.width - 32
                            text: workspace.formError
                            color: AppTheme.colors.onErrorContainer
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                    }

                    FilledButton {
                        objectName: "createButton"
                        width: parent.width
                        text: workspace.createButtonText
                        enabled: !workspace.creating
                        toolTip: qsTr("Reuses a temporary source for the same video and requested quality, or downloads it first. Uses the highest available quality at or below your selection, then encodes the range. Clips run one at a time.")
                        onClicked: workspace.createClip()
                        // Enter presses the focused button, as Space does.
                        Keys.onReturnPressed: workspace.createClip()
                        Keys.onEnterPressed: workspace.createClip()
                        Accessible.name: text
                        Accessible.description: toolTip
                    }
                }

                ClipQueue {
                    id: queuePanel
                    objectName: "queuePanel"
                    x: panels.sideBySide ? formPanel.width + panels.gap : 0
                    y: panels.sideBySide ? 0 : formPanel.height + panels.gap
                    width: panels.sideBySide ? panels.width - formPanel.width - panels.gap
                                             : panels.width
                    jobQueue: workspace.queue
                    compact: screen.compact
                    // The cards scroll inside the panel once they would outgrow the window, so
                    // only the ones in view are built.
                    listHeightLimit: Math.max(320, page.height - 2 * page.verticalMargin - 160)
                    onRetryRequested: jobId => workspace.retry(jobId)
                }
            }

            AppText {
                objectName: "tipLine"
                width: content.width
                text: qsTr("Tip: Right-click a YouTube video and choose “Copy video URL at current time”. Paste it into YouTube URL, Start, or End.")
                textStyle: AppTheme.typography.bodySmall
                color: AppTheme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    AppNotice {
        id: notice
        objectName: "notice"
    }
}
