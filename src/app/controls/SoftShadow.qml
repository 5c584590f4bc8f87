pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// A soft shadow under a raised rounded surface: a few widening, fading outlines behind it.
Item {
    id: shadow

    property real radius: 4
    property int spread: 6

    Repeater {
        model: shadow.spread
        Rectangle {
            required property int index
            x: -index
            y: -index + 2
            width: shadow.width + 2 * index
            height: shadow.height + 2 * index
            radius: shadow.radius + index
            color: "transparent"
            border.width: 1
            border.color: AppTheme.withOpacity(AppTheme.colors.shadow,
                                               0.16 * (1 - index / shadow.spread))
        }
    }
}
