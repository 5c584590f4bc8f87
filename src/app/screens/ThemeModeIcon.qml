pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Tessaro

// The settings button's 21-pixel icon for a theme mode, drawn from paths so that it stays sharp at
// any screen scale: automaticBrightness (a sun whose disc is half filled), sun, or moon.
Item {
    id: icon

    property string name: "automaticBrightness"
    property color color: AppTheme.colors.onSurfaceVariant

    implicitWidth: 21
    implicitHeight: 21

    // Eight short rays around the centre of the 21 × 21 box.
    component Rays: ShapePath {
        id: rays
        property real inner
        property real outer: 9.25

        fillColor: "transparent"
        strokeColor: icon.color
        strokeWidth: 1.5
        capStyle: ShapePath.RoundCap
        startX: 10.5 + rays.inner
        startY: 10.5

        PathLine { x: 10.5 + rays.outer; y: 10.5 }
        PathMove { x: 10.5 + rays.inner * Math.SQRT1_2; y: 10.5 + rays.inner * Math.SQRT1_2 }
        PathLine { x: 10.5 + rays.outer * Math.SQRT1_2; y: 10.5 + rays.outer * Math.SQRT1_2 }
        PathMove { x: 10.5; y: 10.5 + rays.inner }
        PathLine { x: 10.5; y: 10.5 + rays.outer }
        PathMove { x: 10.5 - rays.inner * Math.SQRT1_2; y: 10.5 + rays.inner * Math.SQRT1_2 }
        PathLine { x: 10.5 - rays.outer * Math.SQRT1_2; y: 10.5 + rays.outer * Math.SQRT1_2 }
        PathMove { x: 10.5 - rays.inner; y: 10.5 }
        PathLine { x: 10.5 - rays.outer; y: 10.5 }
        PathMove { x: 10.5 - rays.inner * Math.SQRT1_2; y: 10.5 - rays.inner * Math.SQRT1_2 }
        PathLine { x: 10.5 - rays.outer * Math.SQRT1_2; y: 10.5 - rays.outer * Math.SQRT1_2 }
        PathMove { x: 10.5; y: 10.5 - rays.inner }
        PathLine { x: 10.5; y: 10.5 - rays.outer }
        PathMove { x: 10.5 + rays.inner * Math.SQRT1_2; y: 10.5 - rays.inner * Math.SQRT1_2 }
        PathLine { x: 10.5 + rays.outer * Math.SQRT1_2; y: 10.5 - rays.outer * Math.SQRT1_2 }
    }

    Shape {
        id: shape
        // On whole pixels, so that the strokes do not straddle pixel edges at 1x.
        x: Math.round((parent.width - width) / 2)
        y: Math.round((parent.height - height) / 2)
        width: 21
        height: 21
        // The paths' edges are smoothed by multisampling; the layer follows the screen's scale.
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        // automaticBrightness: rays, a ring and its right half filled.
        Rays {
            inner: icon.name === "automaticBrightness" ? 7.5 : 6.75
            strokeColor: icon.name === "moon" ? "transparent" : icon.color
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: icon.name === "automaticBrightness" ? icon.color : "transparent"
            strokeWidth: 1.5
            startX: 10.5
            startY: 5.5
            PathArc {
                x: 10.5
                y: 15.5
                radiusX: 5
                radiusY: 5
            }
            PathArc {
                x: 10.5
                y: 5.5
                radiusX: 5
                radiusY: 5
            }
        }
        ShapePath {
            fillColor: icon.name === "automaticBrightness" ? icon.color : "transparent"
            strokeColor: "transparent"
            startX: 10.5
            startY: 5.5
            PathArc {
                x: 10.5
                y: 15.5
                radiusX: 5
                radiusY: 5
                direction: PathArc.Clockwise
            }
        }
        // sun: a solid disc inside the rays.
        ShapePath {
            fillColor: icon.name === "sun" ? icon.color : "transparent"
            strokeColor: "transparent"
            PathAngleArc {
                centerX: 10.5
                centerY: 10.5
                radiusX: 4.5
                radiusY: 4.5
                startAngle: 0
                sweepAngle: 360
            }
        }
        // moon: a disc of radius 8 less a disc of radius 6.5 centred up and to the right; the
        // two arcs meet where the circles cross.
        ShapePath {
            fillColor: icon.name === "moon" ? icon.color : "transparent"
            strokeColor: "transparent"
            startX: 9.307
            startY: 2.589
            PathArc {
                x: 18.411
                y: 11.693
                radiusX: 8
                radiusY: 8
                useLargeArc: true
                direction: PathArc.Counterclockwise
            }
            PathArc {
                x: 9.307
                y: 2.589
                radiusX: 6.5
                radiusY: 6.5
                direction: PathArc.Clockwise
            }
        }
    }
}
