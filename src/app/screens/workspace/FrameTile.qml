pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The picture of the frame at one of the form's times: the frame once made, a spinner while it is
// made, a quiet placeholder when it could not be (the reason in the tooltip). Pressing it takes
// the user to the time's field, where Up and Down move the time.
T.AbstractButton {
    id: tile

    property FramePicture picture
    // "Start" or "End".
    property string side

    readonly property bool hasPicture: image.status === Image.Ready && picture
                                       && picture.source.toString().length > 0
    implicitWidth: 160
    implicitHeight: 90 + 24
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    //: The frame picture at a clip's start or end for screen readers: "Start" or "End", then the time.
    Accessible.name: picture && picture.timeText ? qsTr("Frame at %1 %2").arg(side).arg(picture.timeText)
                                                 //: The frame picture at a clip's start or end for screen readers: "Start" or "End".
                                                 : qsTr("Frame at %1").arg(side)
    Accessible.description: picture ? picture.failure : ""

    contentItem: Item {
        Rectangle {
            id: frame
            width: parent.width
            height: parent.height - caption.height
            radius: 8
            color: AppTheme.colors.surfaceContainerHighest
            clip: true

            Image {
                id: image
                objectName: "framePicture" + tile.side
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                // A small file, decoded at once: an asynchronous load would blank the old
                // picture until the new one is read.
                asynchronous: false
                cache: false
                source: tile.picture ? tile.picture.source : ""
            }
            BusySpinner {
                anchors.centerIn: parent
                visible: running
                running: tile.picture !== null && tile.picture.busy && !tile.hasPicture
            }
            AppText {
                anchors.centerIn: parent
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                visible: !tile.hasPicture && tile.picture !== null && tile.picture.failure.length > 0
                text: qsTr("No picture")
                textStyle: AppTheme.typography.bodySmall
                color: AppTheme.colors.onSurfaceVariant
                Accessible.ignored: true
            }
        }
        AppText {
            id: caption
            y: frame.height + 4
            width: parent.width
            //: Under a frame picture: "Start" or "End", then the frame's time.
            text: tile.picture && tile.picture.timeText ? qsTr("%1 %2").arg(tile.side).arg(tile.picture.timeText)
                                                        : tile.side
            textStyle: AppTheme.typography.bodySmall
            color: AppTheme.colors.onSurfaceVariant
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }

    LazyToolTip {
        owner: tile
        text: tile.picture ? tile.picture.failure : ""
        shown: tile.hovered && text.length > 0
    }
}
