pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// Under the link: the video's title and length once known, a quiet line while they load or when
// they could not be had. Nothing else on the form waits for it.
AppText {
    id: line

    property VideoDetails details

    readonly property string factsText: !details ? ""
        // The title is put in last, so that a "%1" in it stays as it is.
        //: %2 is the video's title, %1 its length.
        : details.known ? (details.lengthText ? qsTr("%2 · %1").arg(details.lengthText).arg(details.title)
                                              : details.title)
        : details.loading ? qsTr("Loading the video's details…")
        : details.error
    objectName: "videoFactsLine"
    visible: factsText.length > 0
    text: factsText
    elide: Text.ElideRight
    maximumLineCount: 1
    textStyle: details && details.known ? AppTheme.typography.bodyMedium
                                        : AppTheme.typography.bodySmall
    color: details && details.known ? AppTheme.colors.onSurface : AppTheme.colors.onSurfaceVariant
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
