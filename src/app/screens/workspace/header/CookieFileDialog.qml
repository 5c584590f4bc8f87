pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Tessaro

// The platform's file chooser for a cookies file in the Netscape format. Kept in a file of its
// own so that the dialogs module loads only when first needed.
FileDialog {
    objectName: "cookieFileDialog"

    required property CookieSetting cookies

    title: qsTr("Cookies file")
    fileMode: FileDialog.OpenFile
    nameFilters: [qsTr("Cookies files (*.txt)"), qsTr("All files (*)")]
    onAccepted: cookies.chooseFile(selectedFile)
}
