// The window title bar follows Windows' app theme setting (not the program's own theme mode).
#pragma once

#include <windows.h>

#include <optional>

namespace tessaro::win {

// The DWM window attribute for a dark title bar; older SDK headers lack the name.
inline constexpr DWORD immersiveDarkModeAttribute = 20;

// "AppsUseLightTheme" of the current user: true for light apps, none when it cannot be read.
[[nodiscard]] std::optional<bool> appsUseLightTheme();

using SetWindowAttribute = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);

// Dark title bar when Windows is set to dark apps, light otherwise; unchanged when the setting
// cannot be read. `set` is DwmSetWindowAttribute unless a test hands in another.
void applyTitleBarTheme(HWND window, SetWindowAttribute set = nullptr);

} // namespace tessaro::win
