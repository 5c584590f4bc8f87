pragma ComponentBehavior: Bound
import QtQuick

// The small solid downward triangle of a drop-down: the lower half of a square turned by 45°.
Item {
    id: arrow

    property color color

    implicitWidth: 10
    implicitHeight: 5
    clip: true

    Rectangle {
        width: arrow.width / Math.SQRT2
        height: width
        x: (arrow.width - width) / 2
        y: -height / 2
        rotation: 45
        antialiasing: true
        color: arrow.color
    }
}
