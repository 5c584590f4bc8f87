# Files of src/app/screens, relative to src/app.
list(APPEND APP_QML_FILES
    screens/ClipWorkspace.qml
    screens/FolderChooserDialog.qml
)
list(APPEND APP_SOURCES
    screens/clip_workspace_model.h screens/clip_workspace_model.cpp
)
