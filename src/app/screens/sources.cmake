# Files of src/app/screens, relative to src/app.
list(APPEND APP_QML_FILES
    screens/ClipWorkspace.qml
    screens/FolderChooserDialog.qml
    screens/ToolsSection.qml
)
list(APPEND APP_SOURCES
    screens/clip_workspace_model.h screens/clip_workspace_model.cpp
    screens/tool_list_model.h screens/tool_list_model.cpp
    screens/tools_section_model.h screens/tools_section_model.cpp
)
