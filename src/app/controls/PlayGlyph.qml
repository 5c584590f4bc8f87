pragma ComponentBehavior: Bound
import QtQuick

// A play triangle in a circle, drawn as an outline: "open the clip".
Canvas {
    id: glyph

    property color color

    implicitWidth: 21
    implicitHeight: 21
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height) / 24
        ctx.scale(s, s)
        ctx.lineWidth = 1.8
        ctx.lineJoin = "round"
        ctx.strokeStyle = glyph.color
        ctx.beginPath()
        ctx.arc(12, 12, 9, 0, 2 * Math.PI)
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(10, 8.5)
        ctx.lineTo(15.5, 12)
        ctx.lineTo(10, 15.5)
        ctx.closePath()
        ctx.fillStyle = glyph.color
        ctx.fill()
    }
}
