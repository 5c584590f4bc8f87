pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// A check mark, drawn as one path so that it stays sharp at any screen scale.
Item {
    id: glyph

    property color color

    implicitWidth: 18
    implicitHeight: 18

    Shape {
        x: Math.round((parent.width - width) / 2)
        y: Math.round((parent.height - height) / 2)
        width: 18
        height: 18
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            fillColor: "transparent"
            strokeColor: glyph.color
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: 3.5
            startY: 9.5
            PathLine { x: 7.5; y: 13.5 }
            PathLine { x: 15; y: 5 }
        }
    }
}
