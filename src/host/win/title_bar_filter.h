// Keeps the main window's title bar in Windows' app theme: set at creation, set again whenever
// Windows reports a colour change (WM_DWMCOLORIZATIONCOLORCHANGED).
#pragma once

class QWindow;

namespace tessaro::host {

// `window` must have its platform window; the watch lasts as long as the window.
void followSystemTitleBarTheme(QWindow &window);

} // namespace tessaro::host
