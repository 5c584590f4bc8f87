pragma ComponentBehavior: Bound
import QtQuick

// A small ×, drawn from two crossing strokes.
Item {
    id: cross

    property color color
    property real stroke: 2

    implicitWidth: 10
    implicitHeight: 10

    Repeater {
        model: [45, -45]
        Rectangle {
            required property real modelData
            anchors.centerIn: parent
            width: cross.width * Math.SQRT2
            height: cross.stroke
            radius: cross.stroke / 2
            rotation: modelData
            antialiasing: true
            color: cross.color
        }
    }
}
