import QtQuick
import Tessaro

// The queue panel as the workspace screen wires it: retries go to the controller and notices to
// the one notice host of the screen.
Rectangle {
    id: page

    required property ClipController controller
    property alias queue: queue
    property alias notice: notice

    width: 520
    height: 900
    color: AppTheme.pageBackground

    ClipQueue {
        id: queue
        objectName: "clipQueue"
        x: 16
        y: 16
        width: page.width - 32
        jobQueue: page.controller.queue
        listHeightLimit: page.height - 120
        onRetryRequested: jobId => page.controller.queue.retryJob(jobId)
    }

    AppNotice {
        id: notice
        objectName: "notice"
    }
}
