pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tessaro

// "About Tessaro!": the application's title, what it does and what it stands on with their
// licences. Modal; Close or Escape closes it, and the focus goes back to where it was.
T.Dialog {
    id: dialog

    // Where the focus goes back to on closing.
    property Item opener

    function openFrom(item: Item) {
        opener = item
        open()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 520) : 520
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight
    modal: true
    focus: true
    padding: 24
    topPadding: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    title: "Tessaro! – Paste a Link. Grab Your Clip."

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    onOpened: closeButton.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: {
        if (opener)
            opener.forceActiveFocus(Qt.PopupFocusReason)
    }

    header: AppText {
        objectName: "aboutTitle"
        padding: 24
        bottomPadding: 8
        text: dialog.title
        textStyle: AppTheme.typography.headlineSmall
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    contentItem: Flickable {
        implicitWidth: 472
        implicitHeight: details.implicitHeight
        contentHeight: details.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: details
            width: parent.width
            spacing: 12

            AppText {
                Layout.fillWidth: true
                text: "Cuts a section out of an online video and saves it as a clip: paste a link, "
                      + "give a start and an end time, and Tessaro! makes an MKV file in the folder "
                      + "of your choice."
                color: AppTheme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppText {
                Layout.topMargin: 4
                text: "Built with"
                textStyle: AppTheme.typography.titleSmall
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Repeater {
                model: [
                    "Qt 6 – GNU Lesser General Public License v3",
                    "QCoro – MIT License",
                ]
                delegate: AboutLine {}
            }
            AppText {
                Layout.topMargin: 4
                text: "External tools"
                textStyle: AppTheme.typography.titleSmall
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Repeater {
                model: [
                    "FFmpeg and FFprobe – GNU Lesser General Public License v2.1 or later; GNU "
                    + "General Public License v2 or later for builds with its optional GPL parts",
                    "yt-dlp – The Unlicense",
                    "Deno – MIT License",
                ]
                delegate: AboutLine {}
            }
        }
    }

    component AboutLine: AppText {
        required property string modelData

        Layout.fillWidth: true
        text: modelData
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: Item {
        implicitHeight: closeButton.implicitHeight + 24
        implicitWidth: closeButton.implicitWidth + 48

        TextButton {
            id: closeButton
            objectName: "aboutCloseButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            text: "Close"
            onClicked: dialog.close()
        }
    }

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: 28
        }
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: AppTheme.colors.surfaceContainerHigh
        }
    }

    T.Overlay.modal: Rectangle {
        color: AppTheme.withOpacity(AppTheme.colors.scrim, 0.32)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
}
