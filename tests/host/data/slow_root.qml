import QtQuick

// A root item that takes a while to create, in a colour the test looks for.
Rectangle {
    // What the host hands every root item: the application controller.
    property QtObject controller

    color: "#2a6f97"

    Component.onCompleted: {
        const until = Date.now() + 1500
        while (Date.now() < until) {
        }
    }
}
