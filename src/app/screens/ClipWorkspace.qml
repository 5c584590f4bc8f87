pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// The workspace screen: the clip form beside the clip queue, on the page background. It shows the
// current theme mode in its settings menu and hands a newly chosen mode up to the root.
Rectangle {
    id: screen

    required property string themeMode

    signal themeModeSelected(string mode)

    color: AppTheme.pageBackground
}
