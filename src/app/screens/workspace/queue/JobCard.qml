pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tessaro

// One job of the queue: what it cuts (headed by the video's title once known), its state and
// progress, its error and warning and, once done, where the clip was saved. A delegate of the job list model: every text comes from the
// model's roles, and the open state of the message blocks is written back to it.
// A focus scope, so that the card knows when the keyboard is on one of its buttons.
FocusScope {
    id: card

    // The delegate's row, for writing the open state of its message blocks.
    required property var model
    required property string jobId
    required property string videoId
    required property string title
    required property string startText
    required property string endText
    required property string lengthText
    required property string statusText
    required property var progress
    required property string qualityLabel
    required property string subtitleSummary
    required property string error
    required property string errorHead
    required property bool errorOpen
    required property string warning
    required property string warningHead
    required property bool warningOpen
    required property string outputPath
    required property string outputLabel
    required property bool running
    required property bool canRemove
    required property bool canRetry
    required property bool canCopyPath
    required property bool canStop
    required property bool failed
    required property bool stopped

    signal removeRequested()
    signal retryRequested()
    signal stopRequested()

    // The Stop button had the keyboard when it was pressed: Retry, which takes its place, gets it.
    property bool stoppedByKeyboard: false

    objectName: "jobCard-" + jobId
    implicitHeight: content.implicitHeight + 2 * 16

    onCanRetryChanged: {
        if (canRetry && stoppedByKeyboard)
            retryButton.forceActiveFocus(Qt.TabFocusReason)
        stoppedByKeyboard = false
    }

    Accessible.role: Accessible.Grouping
    // The title is put in last, so that a "%1" in it stays as it is.
    //: A clip's card for screen readers: %3 is the video's title, %1 its id, %2 the card's state.
    Accessible.name: title.length > 0 ? qsTr("%3, %1, %2").arg(videoId).arg(statusText).arg(title)
                                      //: A clip's card for screen readers: the video's id and the card's state.
                                      : qsTr("%1, %2").arg(videoId).arg(statusText)

    Rectangle {
        id: frame
        objectName: "cardFrame"
        anchors.fill: parent
        color: AppTheme.colors.surfaceContainerLow
        radius: 12
        border.width: 1
        border.color: card.failed ? AppTheme.withOpacity(AppTheme.colors.error, 0.35)
                                  : AppTheme.colors.outlineVariant
    }

    PathCopier {
        id: copier
        onNoticeRequested: text => Notices.post(text)
    }
    ClipOpener {
        id: opener
        onNoticeRequested: text => Notices.post(text)
    }

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: card.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                AppText {
                    id: heading
                    objectName: "headingLabel"
                    Layout.fillWidth: true
                    text: card.title.length > 0 ? card.title : card.videoId
                    textStyle: AppTheme.typography.titleSmall
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text

                    HoverHandler {
                        id: headingHover
                    }
                    LazyToolTip {
                        owner: heading
                        toolTipName: "titleToolTip"
                        text: card.title
                        shown: headingHover.hovered && card.title.length > 0
                    }
                }
                AppText {
                    objectName: "timeLine"
                    Layout.fillWidth: true
                    //: A clip's video id, its start and end times and its length.
                    text: card.title.length > 0 ? qsTr("%1 · %2 → %3 · %4").arg(card.videoId).arg(card.startText).arg(card.endText).arg(card.lengthText)
                                                //: A clip's start and end times and its length.
                                                : qsTr("%1 → %2 · %3").arg(card.startText).arg(card.endText).arg(card.lengthText)
                    textStyle: AppTheme.typography.bodySmall
                    color: AppTheme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            AppIconButton {
                objectName: "stopButton"
                Layout.alignment: Qt.AlignTop
                visible: card.canStop
                iconSize: 18
                toolTip: qsTr("Stop")
                onClicked: {
                    card.stoppedByKeyboard = activeFocus
                    card.stopRequested()
                }

                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 2
                    color: AppTheme.colors.onSurfaceVariant
                }
            }

            AppIconButton {
                objectName: "removeButton"
                Layout.alignment: Qt.AlignTop
                visible: card.canRemove
                iconSize: 18
                toolTip: qsTr("Remove from queue")
                onClicked: card.removeRequested()

                CrossGlyph {
                    anchors.centerIn: parent
                    width: 11
                    height: 11
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 12

            AppText {
                id: statusLabel
                objectName: "statusLabel"
                height: Math.max(implicitHeight, retryButton.visible ? retryButton.height : 0)
                verticalAlignment: Text.AlignVCenter
                text: card.statusText
                textStyle: AppTheme.typography.labelMedium
                color: card.failed ? AppTheme.colors.error
                     : card.stopped ? AppTheme.colors.tertiary
                     : card.running ? AppTheme.colors.primary
                     : AppTheme.colors.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: card.subtitleSummary

                HoverHandler {
                    id: statusHover
                }
                LazyToolTip {
                    owner: statusLabel
                    text: card.subtitleSummary
                    shown: statusHover.hovered
                }
            }
            AppText {
                objectName: "qualityLabel"
                height: statusLabel.height
                verticalAlignment: Text.AlignVCenter
                text: card.qualityLabel
                textStyle: AppTheme.typography.labelMedium
                color: AppTheme.colors.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TextButton {
                id: retryButton
                objectName: "retryButton"
                visible: card.canRetry
                text: qsTr("Retry")
                onClicked: card.retryRequested()
            }
        }

        AppProgressBar {
            objectName: "progressBar"
            Layout.fillWidth: true
            visible: card.running
            trackHeight: 6
            indeterminate: card.progress === undefined
            value: card.progress === undefined ? 0 : card.progress
        }

        JobMessage {
            objectName: "errorMessage"
            Layout.fillWidth: true
            visible: card.error.length > 0
            title: qsTr("Error")
            message: card.error
            head: card.errorHead
            color: AppTheme.colors.error
            open: card.errorOpen
            onToggled: card.model.errorOpen = !card.errorOpen
        }

        JobMessage {
            objectName: "warningMessage"
            Layout.fillWidth: true
            visible: card.warning.length > 0
            title: qsTr("Warning")
            message: card.warning
            head: card.warningHead
            color: AppTheme.colors.onSurfaceVariant
            open: card.warningOpen
            onToggled: card.model.warningOpen = !card.warningOpen
        }

        RowLayout {
            Layout.fillWidth: true
            visible: card.canCopyPath
            spacing: 4

            TextEdit {
                id: pathText
                objectName: "outputPathText"
                Layout.fillWidth: true
                text: card.outputLabel
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                textFormat: TextEdit.PlainText
                font: AppTheme.typography.bodySmall.font
                color: AppTheme.colors.onSurfaceVariant
                selectionColor: AppTheme.selectionColor
                selectedTextColor: AppTheme.colors.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: card.outputPath

                HoverHandler {
                    id: pathHover
                }
                LazyToolTip {
                    owner: pathText
                    toolTipName: "outputPathToolTip"
                    text: card.outputPath
                    shown: pathHover.hovered
                }
            }

            AppIconButton {
                objectName: "openClipButton"
                iconSize: 16
                toolTip: qsTr("Open clip")
                onClicked: opener.open(card.outputPath)

                PlayGlyph {
                    anchors.fill: parent
                    color: AppTheme.colors.onSurfaceVariant
                }
            }

            AppIconButton {
                objectName: "showInFolderButton"
                iconSize: 16
                toolTip: qsTr("Show in folder")
                onClicked: opener.showInFolder(card.outputPath)

                FolderGlyph {
                    anchors.fill: parent
                    color: AppTheme.colors.onSurfaceVariant
                }
            }

            AppIconButton {
                objectName: "copyPathButton"
                iconSize: 16
                toolTip: qsTr("Copy output path")
                onClicked: copier.copyPath(card.outputPath)

                CopyGlyph {
                    anchors.fill: parent
                    color: AppTheme.colors.onSurfaceVariant
                    fill: frame.color
                }
            }
        }
    }
}
