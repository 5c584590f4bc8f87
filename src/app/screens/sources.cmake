# Files of src/app/screens, relative to src/app.
list(APPEND APP_QML_FILES
    screens/ClipWorkspace.qml
)
