pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// A short message that floats above the bottom of the screen for a few seconds. Place one over the
// screen's content (it anchors itself to its parent's bottom): it shows what is posted to Notices,
// or what show() is given.
Item {
    id: notice

    property string text
    // How long a message stays, in milliseconds; 0 keeps it until hide().
    property int timeout: 4000
    readonly property bool shown: state === "shown"

    function show(messageText: string) {
        text = messageText
        state = "shown"
        if (timeout > 0)
            timer.restart()
    }

    function hide() {
        timer.stop()
        state = ""
    }

    Connections {
        target: Notices
        function onPosted(text: string) {
            notice.show(text)
        }
    }

    anchors.bottom: parent ? parent.bottom : undefined
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottomMargin: 16
    width: parent ? Math.min(parent.width - 32, 640) : 400
    height: Math.max(48, message.implicitHeight + 28)
    visible: opacity > 0
    opacity: 0
    z: 1000

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    states: State {
        name: "shown"
        PropertyChanges { target: notice; opacity: 1; anchors.bottomMargin: 24 }
    }
    transitions: Transition {
        NumberAnimation { properties: "opacity,anchors.bottomMargin"; duration: 150 }
    }

    Timer {
        id: timer
        interval: notice.timeout
        onTriggered: notice.hide()
    }

    SoftShadow {
        anchors.fill: parent
        radius: 4
    }

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: AppTheme.colors.inverseSurface
    }

    AppText {
        id: message
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        text: notice.text
        Accessible.ignored: true
        textStyle: AppTheme.typography.bodyMedium
        color: AppTheme.colors.onInverseSurface
        wrapMode: Text.Wrap
    }
}
