// Keeps the main window's title bar in the theme the user chose: set when the choice is made, set
// again whenever Windows reports a colour change (WM_DWMCOLORIZATIONCOLORCHANGED), which is when
// Windows' own app theme may have turned under the "system" choice.
#pragma once

class QWindow;

namespace tessaro::win {
// Defined in win_title_bar.h; only declared here so that Qt code including this header does not
// pull in <windows.h>.
enum class TitleBarTheme;
} // namespace tessaro::win

namespace tessaro::host {

// Applies the current choice (the system theme until setTitleBarTheme says otherwise) and starts
// the watch. `window` must have its platform window; the watch lasts as long as the window.
void followTitleBarTheme(QWindow &window);

// Applies `chosen` now and keeps to it on later colour changes; call whenever the choice changes.
void setTitleBarTheme(QWindow &window, win::TitleBarTheme chosen);

} // namespace tessaro::host
