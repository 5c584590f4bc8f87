# Files of src/app/screens, relative to src/app.
list(APPEND APP_QML_FILES
    screens/ClipWorkspace.qml
    screens/FolderChooserDialog.qml
    screens/ToolsSection.qml
    screens/BrandHeader.qml
    screens/SettingsMenu.qml
    screens/SettingsMenuEntry.qml
    screens/AboutDialog.qml
    screens/CacheProblemRow.qml
    screens/FocusReturn.qml
)
list(APPEND APP_SOURCES
    screens/clip_workspace_model.h screens/clip_workspace_model.cpp
    screens/tool_list_model.h screens/tool_list_model.cpp
    screens/tools_section_model.h screens/tools_section_model.cpp
    screens/brand_header_rules.h screens/brand_header_rules.cpp
    screens/cache_clearing.h screens/cache_clearing.cpp
    screens/painted_glyphs.h screens/painted_glyphs.cpp
)
