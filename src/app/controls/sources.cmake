# Files of src/app/controls, relative to src/app.
list(APPEND APP_QML_FILES
    controls/AppChip.qml
    controls/AppDivider.qml
    controls/AppDropDown.qml
    controls/AppIconButton.qml
    controls/AppNotice.qml
    controls/AppProgressBar.qml
    controls/AppSwitch.qml
    controls/AppText.qml
    controls/AppTextField.qml
    controls/AppToolTip.qml
    controls/BusySpinner.qml
    controls/CopyGlyph.qml
    controls/CrossGlyph.qml
    controls/DropArrow.qml
    controls/FieldFrame.qml
    controls/FilledButton.qml
    controls/FocusReturn.qml
    controls/FocusRing.qml
    controls/FolderGlyph.qml
    controls/LazyToolTip.qml
    controls/OutlinedButton.qml
    controls/SoftShadow.qml
    controls/TextButton.qml
    controls/WorkspacePanel.qml
)
list(APPEND APP_SOURCES
    controls/accessible_controls.cpp
    controls/accessible_controls.h
    controls/notices.cpp
    controls/notices.h
    controls/outside_press_watcher.cpp
    controls/outside_press_watcher.h
    controls/popup_placement.cpp
    controls/popup_placement.h
)
