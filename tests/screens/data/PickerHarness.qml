// The subtitle picker as the form holds it, wired to the controller, with a second field to move
// the focus to and a count of the keys that the picker passed on.
import QtQuick
import Tessaro
Item {
    id: root
    required property ClipController controller
    property string link: "https://www.youtube.com/watch?v=aaaaaaaaaaa"
    property real pickerY: 40
    property int loadRequests: 0
    property int keysPassedOn: 0
    width: 600
    height: 720
    Keys.onPressed: root.keysPassedOn++

    AppTextField { objectName: "otherField"; x: 460; y: 0; width: 120; label: "Other" }

    SubtitlePicker {
        objectName: "picker"
        x: 40
        y: root.pickerY
        width: 400
        tracks: root.controller.subtitles.trackModel
        selected: root.controller.subtitles.selectedTrackModel
        loading: root.controller.subtitles.loading
        loaded: root.controller.subtitles.loaded
        loadError: root.controller.subtitles.error
        onLoadRequested: { root.loadRequests++; root.controller.subtitles.requestTracks(root.link) }
        onRetryRequested: root.controller.subtitles.requestTracks(root.link, true)
        onSelectionEdited: selection => root.controller.subtitles.selectById(selection)
    }
}
