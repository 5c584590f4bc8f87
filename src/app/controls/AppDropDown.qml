pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tessaro

// A drop-down field: the text field's decoration with the chosen entry, and a menu of entries.
T.ComboBox {
    id: control

    property string label
    property string errorText
    property string toolTip

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: AppTheme.fieldPadding
    rightPadding: AppTheme.fieldPadding + 10 + 12
    topPadding: AppTheme.fieldPadding
    bottomInset: frame.errorSpace
    bottomPadding: AppTheme.fieldPadding + frame.errorSpace
    font: AppTheme.typography.bodyLarge.font

    // Qt names a combo box by its current entry; a reader needs to hear what the field is for.
    Accessible.name: label
    Accessible.description: displayText

    delegate: T.ItemDelegate {
        id: entry
        required property int index
        required property var model
        required property var modelData

        width: ListView.view.width
        implicitHeight: 48
        leftPadding: 16
        rightPadding: 16
        highlighted: control.highlightedIndex === index
        hoverEnabled: true
        text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole]
                                                               : model[control.textRole])
                               : modelData
        font: control.font

        contentItem: Text {
            text: entry.text
            font: entry.font
            color: AppTheme.colors.onSurface
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        background: Rectangle {
            color: control.currentIndex === entry.index
                   ? AppTheme.withOpacity(AppTheme.colors.onSurface, 0.10)
                   : entry.highlighted || entry.hovered
                     ? AppTheme.withOpacity(AppTheme.colors.onSurface, 0.08) : "transparent"
        }
    }

    indicator: DropArrow {
        x: control.width - AppTheme.fieldPadding - width - 2
        color: control.enabled ? AppTheme.colors.onSurfaceVariant
                               : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
        rotation: control.popup.visible ? 180 : 0
        y: control.topPadding + (control.availableHeight - height) / 2
    }

    contentItem: Text {
        text: control.displayText
        font: control.font
        color: control.enabled ? AppTheme.colors.onSurface
                               : AppTheme.withOpacity(AppTheme.colors.onSurface, 0.38)
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: FieldFrame {
        id: frame
        label: control.label
        floating: control.displayText.length > 0
        errorText: control.errorText
        fieldEnabled: control.enabled
        focused: control.activeFocus || control.popup.visible
    }

    popup: T.Popup {
        y: control.height - control.bottomInset + 4
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 400)
        topPadding: 8
        bottomPadding: 8
        margins: 8

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
        }

        background: Item {
            SoftShadow {
                anchors.fill: parent
                radius: 4
            }
            Rectangle {
                anchors.fill: parent
                radius: 4
                color: AppTheme.colors.surfaceContainer
            }
        }

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 90 }
        }
    }

    LazyToolTip {
        owner: control
        text: control.toolTip
        shown: control.hovered && !control.popup.visible && text.length > 0
    }
}
