import QtQuick

// A root item that takes a while to create, in a colour the test looks for.
Rectangle {
    color: "#2a6f97"

    Component.onCompleted: {
        const until = Date.now() + 1500
        while (Date.now() < until) {
        }
    }
}
