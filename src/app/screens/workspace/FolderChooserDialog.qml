pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Tessaro

// The platform's folder chooser (a desktop portal's where there is one), answering the workspace
// model. Kept in a file of its own so that the dialogs module loads only when first needed.
FolderDialog {
    id: dialog
    objectName: "folderDialog"

    required property ClipWorkspaceViewModel workspace

    onAccepted: workspace.folderUrlChosen(selectedFolder)
    onRejected: workspace.folderChoiceCancelled()
}
