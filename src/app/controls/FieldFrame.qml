pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// The decoration every text field and drop-down field shares: the filled, outlined box, the label
// that floats up into a gap in the top border, and the error line below the box.
Item {
    id: frame

    property string label
    property bool floating
    property string errorText
    property bool hasError: errorText.length > 0
    property bool fieldEnabled: true
    property bool focused
    // Height of the error line below the box; the control reserves it as its bottom inset.
    readonly property real errorSpace: errorText.length > 0 ? errorLine.implicitHeight + 4 : 0

    property real floatProgress: floating ? 1 : 0
    Behavior on floatProgress {
        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
    }

    implicitWidth: 240
    implicitHeight: 52

    FieldDecoration {
        id: decoration
        colors: AppTheme.colors
        error: frame.hasError
        enabled: frame.fieldEnabled
        focused: frame.focused
    }

    Rectangle {
        id: box
        width: parent.width
        height: parent.height
        radius: AppTheme.fieldRadius
        color: AppTheme.colors.surfaceContainerLowest
        border.width: decoration.borderWidth
        border.color: decoration.borderColor
    }

    // Clears the top border behind the floating label with the fill colour.
    Rectangle {
        x: labelText.x - 4
        y: 0
        width: (labelText.implicitWidth * labelText.scale + 8) * frame.floatProgress
        height: decoration.borderWidth
        color: box.color
        visible: frame.label.length > 0 && width > 0
    }

    AppText {
        id: labelText
        x: AppTheme.fieldPadding
        y: (1 - frame.floatProgress) * (box.height - height) / 2
           + frame.floatProgress * (-height * 0.75 / 2)
        width: Math.min(implicitWidth, (box.width - 2 * AppTheme.fieldPadding) / scale)
        transformOrigin: Item.TopLeft
        scale: 1 - 0.25 * frame.floatProgress
        text: frame.label
        textStyle: AppTheme.typography.bodyLarge
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1
        color: decoration.labelColor
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    AppText {
        id: errorLine
        x: AppTheme.fieldPadding
        y: box.height + 4
        width: box.width - 2 * AppTheme.fieldPadding
        text: frame.errorText
        visible: text.length > 0
        textStyle: AppTheme.typography.bodySmall
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1
        color: AppTheme.colors.error
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        Accessible.ignored: text.length === 0
    }

    readonly property color hintColor: decoration.hintColor
}
