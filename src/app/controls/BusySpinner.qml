pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// A small circular spinner: three quarters of a ring turning for as long as it runs.
Canvas {
    id: spinner

    property color color: AppTheme.colors.primary
    property real stroke: 2
    property bool running: true

    implicitWidth: 18
    implicitHeight: 18
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.lineWidth = spinner.stroke
        ctx.lineCap = "round"
        ctx.strokeStyle = spinner.color
        const r = (Math.min(width, height) - spinner.stroke) / 2
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, r, 0, 1.5 * Math.PI, false)
        ctx.stroke()
    }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.running && spinner.visible
    }
}
