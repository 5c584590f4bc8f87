pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The form's choice of subtitle languages: the chosen ones as removable chips above a search
// field, and while the field has focus a floating list of the languages not yet chosen that match
// the search. It owns no subtitle data: it shows the lists it is given and reports a new selection
// through selectionEdited(), which comes back to it as `selected`. The rules live in SubtitlePickerViewModel.
Rectangle {
    id: picker

    // The languages that can be chosen, in display order, and those chosen, in chip order.
    property SubtitleTrackListModel tracks: null
    property SubtitleTrackListModel selected: null
    property bool loading: false
    property bool loaded: false
    property string loadError

    // The search field was focused or tapped: load the languages of the link now in the form.
    signal loadRequested()
    signal retryRequested()
    // The complete new selection, as track ids.
    signal selectionEdited(var selection)
    // The suggestion list opened under `target` and wants `roomBelow` free beneath it: a page
    // that scrolls makes that room (as it follows the focus), so that the list can open
    // downwards instead of above the chips.
    signal revealRequested(Item target, real roomBelow)

    // Starts afresh: an empty search and a closed list (the selection is kept).
    function reset() {
        pickerState.reset()
    }

    implicitWidth: 360
    implicitHeight: column.implicitHeight
    color: AppTheme.colors.surface

    SubtitlePickerViewModel {
        id: pickerState
        tracks: picker.tracks
        selected: picker.selected
        loading: picker.loading
        loaded: picker.loaded
        loadError: picker.loadError
        onLoadRequested: picker.loadRequested()
        onSelectionEdited: selection => picker.selectionEdited(selection)
        onFocusRequested: field.forceActiveFocus()
        onFocusReleaseRequested: field.focus = false
        onScrollRequested: trackId => suggestions.scrollTo(trackId)
        onScrollToTopRequested: suggestions.scrollToTop()
        onOverlayShownChanged: {
            suggestions.makeRoom()
            suggestions.relayout()
        }
    }

    OutsidePressWatcher {
        area: picker
        extraArea: suggestions.contentItem
        active: field.activeFocus
        onPressedOutside: pickerState.pressedOutside()
    }

    Column {
        id: column
        width: parent.width

        Flow {
            id: chips
            width: parent.width
            visible: chipRepeater.count > 0
            // 6 apart within a row; each chip's slot is 2 shorter than the chip, so rows stand
            // 6 - 2 = 4 apart, and the last row gets those 2 back.
            spacing: 6
            bottomPadding: 2

            Repeater {
                id: chipRepeater
                model: picker.selected

                Item {
                    id: chipSlot
                    required property string trackId
                    required property string label

                    implicitWidth: chip.implicitWidth
                    implicitHeight: chip.implicitHeight - 2

                    AppChip {
                        id: chip
                        objectName: "subtitleChip:" + chipSlot.trackId
                        text: chipSlot.label
                        //: Removes a chosen subtitle language, named by %1.
                        deleteToolTip: qsTr("Remove %1").arg(chipSlot.label)
                        onDeleteClicked: byKeyboard => {
                            pickerState.removeChip(chipSlot.trackId)
                            // With the mouse, nothing else changes: the search field keeps (or
                            // gets) the focus, and with it the list.
                            if (!byKeyboard)
                                field.forceActiveFocus(Qt.MouseFocusReason)
                        }
                    }
                }
            }
        }

        Item {
            width: 1
            height: 8
            visible: chips.visible
        }

        AppTextField {
            id: field
            objectName: "subtitleSearchField"
            width: parent.width
            label: qsTr("Subtitle languages")
            placeholderText: qsTr("Search by language or code")
            text: pickerState.searchText
            Accessible.searchEdit: true

            onTextEdited: pickerState.textEdited(text)
            // Chips that come or go move the field: the room below it is asked for again.
            onYChanged: suggestions.makeRoom()
            onActiveFocusChanged: pickerState.focusChanged(activeFocus)
            // Before the field's own keys: the arrows, Enter and Escape drive the list.
            Keys.onPressed: event => event.accepted = pickerState.key(event.key, event.modifiers)
            Keys.onReleased: event => event.accepted = pickerState.key(event.key, event.modifiers,
                                                                        false)

            TapHandler {
                gesturePolicy: TapHandler.DragThreshold
                onTapped: pickerState.tapped()
            }
        }

        AppProgressBar {
            width: parent.width
            visible: picker.loading
            indeterminate: true
        }

        Item {
            width: 1
            height: 8
        }

        AppText {
            id: statusLine
            objectName: "subtitleStatus"
            readonly property bool failed: pickerState.status === SubtitlePickerViewModel.LoadError

            width: parent.width
            visible: text.length > 0
            text: pickerState.statusText
            textStyle: AppTheme.typography.bodySmall
            color: failed ? AppTheme.colors.error : AppTheme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            Accessible.role: failed ? Accessible.AlertMessage : Accessible.StaticText
            Accessible.name: text
        }

        TextButton {
            objectName: "subtitleRetryButton"
            visible: statusLine.failed
            text: qsTr("Retry languages")
            onClicked: picker.retryRequested()
        }

        AppText {
            objectName: "subtitleRateLimitNote"
            width: parent.width
            visible: pickerState.rateLimitNoteShown
            text: qsTr("YouTube may rate-limit many languages. Subtitle requests are paced 5 seconds apart.")
            textStyle: AppTheme.typography.bodySmall
            color: AppTheme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // The floating list, in the window's overlay layer, laid out against the search field. It never
    // takes the focus: the field keeps it while rows are clicked.
    T.Popup {
        id: suggestions
        objectName: "subtitleSuggestions"

        // Where it goes (see SubtitlePickerViewModel.placeSuggestions); empty when it cannot be placed.
        property var placement: ({})
        readonly property bool placed: placement.width !== undefined
        readonly property real listHeight: list.count > 0 ? list.count * pickerState.rowHeight
                                                          : emptyText.implicitHeight + 24

        function makeRoom() {
            if (pickerState.overlayShown)
                picker.revealRequested(field, pickerState.roomBelowFor(listHeight))
        }
        function relayout() {
            // Above the field it stands clear of the whole picker: the chips stay clickable.
            const next = pickerState.overlayShown
                ? pickerState.placeSuggestions(field, picker, T.Overlay.overlay) : ({});
            if (JSON.stringify(next) !== JSON.stringify(placement))
                placement = next;
        }
        function scrollTo(trackId) {
            if (!visible)
                return;
            list.forceLayout();
            const maxOffset = Math.max(0, list.contentHeight - list.height);
            list.contentY = list.originY + pickerState.scrollTarget(
                trackId, list.contentY - list.originY, list.height, maxOffset);
        }
        function scrollToTop() {
            if (visible)
                list.contentY = list.originY;
        }

        onListHeightChanged: makeRoom()

        parent: T.Overlay.overlay
        visible: pickerState.overlayShown && placed
        modal: false
        dim: false
        focus: false
        closePolicy: T.Popup.NoAutoClose
        padding: 0
        x: placed ? placement.left : 0
        width: placed ? placement.width : 0
        height: placed ? Math.min(placement.maxHeight, listHeight) : 0
        y: placed ? (placement.upwards ? placement.edge - height : placement.edge) : 0

        // Laid out again with every frame drawn while it shows, so that it follows the field.
        Connections {
            target: suggestions.visible ? picker.Window.window : null
            function onAfterAnimating() { suggestions.relayout() }
        }

        background: Item {
            id: frame

            SoftShadow {
                anchors.fill: parent
                radius: 8
                spread: 6
            }

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: AppTheme.colors.surface
            }

            // The highlighted row's background: the frame's rounded shape seen through the row's
            // band, so that it never reaches past the rounded corners.
            Item {
                id: band
                readonly property real rowTop: pickerState.highlightIndex * pickerState.rowHeight
                                               - (list.contentY - list.originY)
                readonly property real bandTop: Math.max(0, rowTop)

                y: bandTop
                width: parent.width
                height: Math.max(0, Math.min(list.height, rowTop + pickerState.rowHeight) - bandTop)
                visible: list.count > 0
                clip: true

                Rectangle {
                    y: -band.bandTop
                    width: frame.width
                    height: frame.height
                    radius: 8
                    color: AppTheme.colors.surfaceContainerHighest
                }
            }
        }

        contentItem: Item {
            ListView {
                id: list
                objectName: "subtitleSuggestionList"
                anchors.fill: parent
                model: pickerState.matches
                clip: true
                // Rows are built only where they are seen.
                cacheBuffer: 0
                boundsBehavior: Flickable.StopAtBounds
                highlightFollowsCurrentItem: false
                Accessible.role: Accessible.List
                Accessible.name: field.label

                delegate: Item {
                    id: row
                    required property int index
                    required property string label

                    width: ListView.view.width
                    height: pickerState.rowHeight
                    Accessible.role: Accessible.ListItem
                    Accessible.name: label
                    Accessible.selectable: true
                    Accessible.selected: index === pickerState.highlightIndex

                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        width: parent.width - 32
                        text: row.label
                        textStyle: AppTheme.typography.bodyLarge
                        color: AppTheme.colors.onSurface
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }

                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: pickerState.hoverRow(row.index)
                        onClicked: pickerState.clickRow(row.index)
                    }
                }
            }

            AppText {
                id: emptyText
                x: 12
                y: 12
                width: parent.width - 24
                visible: list.count === 0
                text: qsTr("No matching unselected languages.")
                color: AppTheme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            // The border, over the rows.
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: AppTheme.colors.outlineVariant
            }
        }
    }
}
