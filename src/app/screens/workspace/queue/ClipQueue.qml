pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// The queue panel of the workspace: a heading with the number of jobs, then one card per job of
// the controller in queue order, or a short note while there are none.
//
// The cards are a ListView over the controller's job model, so only the cards in view (and a
// screenful around them) exist. The page around the panel scrolls as a whole, and a list sized to
// all of its content would build every card; so the list is as tall as its cards up to
// `listHeightLimit` and scrolls by itself beyond that. The workspace passes its viewport height,
// which keeps a long queue within one screen while a short one simply grows with the page.
WorkspacePanel {
    id: queue

    required property JobQueue jobQueue
    property bool compact: false
    // The tallest the card list grows before it scrolls.
    property real listHeightLimit: 640

    // The user pressed "Retry" on the card of this job.
    signal retryRequested(string jobId)
    // A card asks for a notice at the bottom of the screen ("Output path copied", …).

    inset: compact ? 20 : 28
    spacing: 16

    Flow {
        width: parent.width
        spacing: 8

        AppText {
            objectName: "queueHeading"
            height: Math.max(implicitHeight, clearButton.visible ? clearButton.height : 0)
            verticalAlignment: Text.AlignVCenter
            //: The queue's heading; %1 is the number of clips in it.
            text: qsTr("Clip queue (%1)").arg(queue.jobQueue.jobCount)
            textStyle: AppTheme.typography.titleLarge
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TextButton {
            id: clearButton
            objectName: "clearFinishedButton"
            visible: queue.jobQueue.hasFinishedJobs
            text: qsTr("Clear finished")
            onClicked: queue.jobQueue.clearFinished()
        }
    }

    ListView {
        id: list
        objectName: "jobList"
        width: parent.width
        height: Math.min(contentHeight, queue.listHeightLimit)
        visible: count > 0
        model: ClipQueueListModel {
            sourceModel: queue.jobQueue.jobModel
        }
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Keeps the cards around the view built, so Tab finds the next card's buttons.
        cacheBuffer: 400
        activeFocusOnTab: false
        keyNavigationEnabled: false
        // No current item: ListView would otherwise keep the first card alive all the time.
        currentIndex: -1

        // Beside the cards whenever the list is longer than its panel.
        T.ScrollBar.vertical: AppScrollBar {
            id: scrollBar
            objectName: "jobListScrollBar"
        }

        delegate: JobCard {
            id: card
            required property int index
            width: list.width - (scrollBar.visible ? scrollBar.width + 4 : 0)
            onRemoveRequested: queue.jobQueue.removeJob(card.jobId)
            onRetryRequested: queue.retryRequested(card.jobId)
            onStopRequested: queue.jobQueue.stopJob(card.jobId)
            // A card whose button takes the keyboard focus scrolls fully into view.
            onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(index, ListView.Contain)
        }
    }

    EmptyQueue {
        objectName: "emptyQueue"
        width: parent.width
        visible: queue.jobQueue.jobCount === 0
    }
}
