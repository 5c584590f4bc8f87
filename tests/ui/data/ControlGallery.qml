pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tessaro

// Every control of the app in its main states, on the page background: for looking the theme over.
Rectangle {
    id: gallery

    implicitWidth: 1000
    implicitHeight: 800
    color: AppTheme.pageBackground

    component Caption: AppText {
        textStyle: AppTheme.typography.labelSmall
        color: AppTheme.colors.onSurfaceVariant
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 8

        AppText {
            text: "Tessaro! controls"
            textStyle: AppTheme.typography.titleLarge
        }
        AppText {
            Layout.fillWidth: true
            text: "Every control draws from the theme's colour roles. Body text uses a line height of 1.5, so longer explanations like this one stay easy to read when they wrap."
            color: AppTheme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }

        AppDivider { Layout.fillWidth: true }

        AppText {
            text: "Text fields"
            textStyle: AppTheme.typography.titleMedium
        }
        RowLayout {
            spacing: 16
            AppTextField {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 220
                label: "Video link"
                placeholderText: "https://www.youtube.com/watch?v=…"
            }
            AppTextField {
                objectName: "galleryFocusedField"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 160
                label: "Start"
                text: "1:05"
                focus: true
                Component.onCompleted: forceActiveFocus()
            }
            AppTextField {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 160
                label: "End"
                text: "0:30"
                errorText: "End must be after start."
            }
            AppTextField {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 150
                label: "Folder"
                text: "/home/someone/Videos/Clips/Tessaro/an/unusually/long/path"
            }
            AppTextField {
                Layout.preferredWidth: 160
                Layout.alignment: Qt.AlignTop
                label: "Disabled with error"
                text: "—"
                enabled: false
                errorText: "Still shown in the error colour."
            }
        }

        AppText {
            text: "Buttons, switches and drop-downs"
            textStyle: AppTheme.typography.titleMedium
            Layout.topMargin: 8
        }
        RowLayout {
            spacing: 16
            FilledButton {
                objectName: "galleryFilledButton"
                text: "Create clip"
                toolTip: "Add this clip to the queue"
            }
            FilledButton {
                text: "Disabled"
                enabled: false
            }
            OutlinedButton {
                text: "Choose folder"
            }
            OutlinedButton {
                text: "Disabled"
                enabled: false
            }
        }
        RowLayout {
            spacing: 16
            AppSwitch {
                text: "Subtitles"
                checked: true
            }
            AppSwitch {
                text: "Off"
            }
            AppSwitch {
                text: "Disabled"
                checked: true
                enabled: false
            }
            AppDropDown {
                objectName: "galleryDropDown"
                Layout.preferredWidth: 220
                label: "Maximum resolution"
                model: ["Best available", "2160p (4K)", "1440p", "1080p", "720p", "480p", "360p"]
                currentIndex: 3
            }
        }

        AppText {
            text: "Chips and progress"
            textStyle: AppTheme.typography.titleMedium
            Layout.topMargin: 8
        }
        RowLayout {
            spacing: 8
            Repeater {
                model: ["English", "Deutsch", "日本語 (auto)"]
                AppChip {
                    required property string modelData
                    text: modelData
                    deleteToolTip: "Remove " + modelData
                }
            }
            AppChip {
                text: "Not removable"
                deletable: false
            }
        }
        RowLayout {
            spacing: 24
            Layout.topMargin: 8
            ColumnLayout {
                Caption { text: "DOWNLOADING 40 %" }
                AppProgressBar {
                    Layout.preferredWidth: 260
                    value: 0.4
                }
            }
            ColumnLayout {
                Caption { text: "CUTTING" }
                AppProgressBar {
                    Layout.preferredWidth: 260
                    indeterminate: true
                }
            }
        }

        AppText {
            text: "Tooltip and notice"
            textStyle: AppTheme.typography.titleMedium
            Layout.topMargin: 8
        }
        Item {
            Layout.preferredWidth: tipAnchor.implicitWidth
            Layout.preferredHeight: tipAnchor.implicitHeight + 36
            OutlinedButton {
                id: tipAnchor
                text: "Hover me"
                AppToolTip {
                    text: "Tooltips wait a moment before they appear"
                    visible: true
                    delay: 0
                }
            }
        }

        Item { Layout.fillHeight: true }
    }

    AppNotice {
        timeout: 0
        Component.onCompleted: show("Copied the clip's path.")
    }
}
