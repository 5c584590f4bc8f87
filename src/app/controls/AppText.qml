pragma ComponentBehavior: Bound
import QtQuick
import Tessaro

// Text in one of the theme's text styles, in onSurface unless told otherwise.
Text {
    property textStyle textStyle: AppTheme.typography.bodyMedium

    font: textStyle.font
    lineHeightMode: Text.FixedHeight
    lineHeight: textStyle.lineHeight
    color: AppTheme.colors.onSurface
    // Much of what is shown comes from outside (video titles, tools' messages, paths): never read
    // as markup unless a use says so.
    textFormat: Text.PlainText

    // Texts a person reads are read to them too; labels inside a control opt out.
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
