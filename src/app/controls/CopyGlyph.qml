pragma ComponentBehavior: Bound
import QtQuick

// A "copy" icon: two overlapping sheets, the front one outlined over the back one.
Item {
    id: glyph

    property color color
    // The colour behind the icon: the front sheet is filled with it to hide the back one's corner.
    property color fill: "transparent"
    property real stroke: Math.max(1.5, width / 12)

    implicitWidth: 16
    implicitHeight: 16

    Rectangle {
        x: 0
        y: 0
        width: glyph.width * 0.68
        height: glyph.height * 0.68
        radius: glyph.stroke
        color: "transparent"
        border.width: glyph.stroke
        border.color: glyph.color
        antialiasing: true
    }

    Rectangle {
        x: glyph.width * 0.32
        y: glyph.height * 0.32
        width: glyph.width * 0.68
        height: glyph.height * 0.68
        radius: glyph.stroke
        color: glyph.fill
        border.width: glyph.stroke
        border.color: glyph.color
        antialiasing: true
    }
}
