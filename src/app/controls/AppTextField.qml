pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A single-line text field with a floating label, a hint and an optional error line below it.
T.TextField {
    id: control

    property string label
    property string errorText
    property string toolTip

    readonly property bool labelFloats: activeFocus || length > 0 || preeditText.length > 0

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: AppTheme.fieldPadding
    bottomInset: frame.errorSpace
    bottomPadding: AppTheme.fieldPadding + frame.errorSpace
    verticalAlignment: TextInput.AlignVCenter
    font: AppTheme.typography.bodyLarge.font
    color: enabled ? AppTheme.colors.onSurface
                   : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
    selectionColor: AppTheme.selectionColor
    selectedTextColor: AppTheme.colors.onSurface
    placeholderTextColor: frame.hintColor
    clip: false

    // The tooltip becomes the description in C++ (accessible_controls.cpp).
    Accessible.name: label.length > 0 ? label : placeholderText

    // Enter does what the field's Enter key says: "next" moves on to the next control.
    onAccepted: {
        if (EnterKey.type === Qt.EnterKeyNext)
            nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
    }

    cursorDelegate: Rectangle {
        id: cursor
        width: 2
        color: AppTheme.cursorColor
        visible: control.activeFocus && !control.readOnly
                 && control.selectionStart === control.selectionEnd

        SequentialAnimation on opacity {
            loops: Animation.Infinite
            running: cursor.visible
            PropertyAction { value: 1 }
            PauseAnimation { duration: 530 }
            PropertyAction { value: 0 }
            PauseAnimation { duration: 530 }
        }
    }

    background: FieldFrame {
        id: frame
        label: control.label
        floating: control.labelFloats
        errorText: control.errorText
        fieldEnabled: control.enabled
        focused: control.activeFocus
    }

    // The hint shows once the label is out of the way, while the field is empty.
    Text {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: control.length === 0 && control.preeditText.length === 0
                 && (control.label.length === 0 || control.activeFocus)
    }

    LazyToolTip {
        owner: control
        text: control.toolTip
        shown: control.hovered && text.length > 0
    }
}
