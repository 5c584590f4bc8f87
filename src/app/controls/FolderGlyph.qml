pragma ComponentBehavior: Bound
import QtQuick

// An open folder, drawn as an outline: the back with its tab, and the front flap tilted open.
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
        ctx.lineCap = "round"
        ctx.strokeStyle = glyph.color
        // The back, with its tab.
        ctx.beginPath()
        ctx.moveTo(3, 18.5)
        ctx.lineTo(3, 6.5)
        ctx.quadraticCurveTo(3, 5, 4.5, 5)
        ctx.lineTo(9, 5)
        ctx.lineTo(11, 7)
        ctx.lineTo(17.5, 7)
        ctx.quadraticCurveTo(19, 7, 19, 8.5)
        ctx.lineTo(19, 10)
        ctx.stroke()
        // The front flap, open towards the viewer.
        ctx.beginPath()
        ctx.moveTo(3, 18.5)
        ctx.lineTo(6, 10.8)
        ctx.quadraticCurveTo(6.3, 10, 7.2, 10)
        ctx.lineTo(21, 10)
        ctx.quadraticCurveTo(22, 10, 21.6, 11)
        ctx.lineTo(18.8, 18)
        ctx.quadraticCurveTo(18.5, 18.8, 17.6, 18.8)
        ctx.lineTo(3.5, 18.8)
        ctx.closePath()
        ctx.stroke()
    }
}
