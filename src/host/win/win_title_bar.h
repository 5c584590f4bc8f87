// The window title bar in the theme the user chose in the program: light or dark, or Windows' app
// theme setting when the choice is "system".
#pragma once

#include <windows.h>

#include <optional>

namespace tessaro::win {

// The DWM window attribute for a dark title bar; older SDK headers lack the name.
inline constexpr DWORD immersiveDarkModeAttribute = 20;

enum class TitleBarTheme { system, light, dark };

// "AppsUseLightTheme" of the current user: true for light apps, none when it cannot be read.
[[nodiscard]] std::optional<bool> appsUseLightTheme();

using SetWindowAttribute = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);

// For `system` the title bar is dark when Windows is set to dark apps, light otherwise, and left
// unchanged when the setting cannot be read. `set` is DwmSetWindowAttribute unless a test hands
// in another.
void applyTitleBarTheme(HWND window, TitleBarTheme chosen, SetWindowAttribute set = nullptr);

} // namespace tessaro::win
