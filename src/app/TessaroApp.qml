import QtQuick

// The root of the application: one workspace screen.
Item {
    Rectangle {
        anchors.fill: parent
        color: "#F3F3F5"
    }
}
