#include "win_title_bar.h"

#include <dwmapi.h>

namespace tessaro::win {

std::optional<bool> appsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value != 0;
}

void applyTitleBarTheme(HWND window, TitleBarTheme chosen, SetWindowAttribute set) {
    const std::optional<bool> light = chosen == TitleBarTheme::system
                                          ? appsUseLightTheme()
                                          : std::optional(chosen == TitleBarTheme::light);
    if (!light)
        return;
    const BOOL dark = *light ? FALSE : TRUE;
    (set ? set : &DwmSetWindowAttribute)(window, immersiveDarkModeAttribute, &dark, sizeof(dark));
}

} // namespace tessaro::win
