# Files of src/app/controls, relative to src/app.
list(APPEND APP_QML_FILES
    controls/AppText.qml
    controls/AppToolTip.qml
    controls/LazyToolTip.qml
    controls/AppDivider.qml
    controls/SoftShadow.qml
    controls/FocusRing.qml
    controls/DropArrow.qml
    controls/CrossGlyph.qml
    controls/FieldFrame.qml
    controls/AppTextField.qml
    controls/FilledButton.qml
    controls/OutlinedButton.qml
    controls/AppSwitch.qml
    controls/AppDropDown.qml
    controls/AppChip.qml
    controls/AppProgressBar.qml
    controls/AppNotice.qml
    controls/TextButton.qml
    controls/ControlGallery.qml
    controls/WorkspacePanel.qml
    controls/FolderGlyph.qml
    controls/BusySpinner.qml
    controls/OutputFolderField.qml
    controls/SubtitlePicker.qml
    controls/AppIconButton.qml
    controls/CopyGlyph.qml
    controls/JobMessage.qml
    controls/JobCard.qml
    controls/EmptyQueue.qml
    controls/ClipQueue.qml
)
list(APPEND APP_SOURCES
    controls/portal_path_presentation.h controls/portal_path_presentation.cpp
    controls/accessible_controls.h controls/accessible_controls.cpp
    controls/popup_placement.h controls/popup_placement.cpp
    controls/subtitle_picker.h controls/subtitle_picker.cpp
    controls/outside_press_watcher.h controls/outside_press_watcher.cpp
    controls/clip_queue.h controls/clip_queue.cpp
    controls/clipboard_service.h controls/clipboard_service.cpp
    controls/path_copier.h controls/path_copier.cpp
)
