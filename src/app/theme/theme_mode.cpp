/*
 * Resolves a theme mode and the system's preference to dark or light, and turns QML's plain
 * integers back into modes.
 */
#include "theme/theme_mode.h"

namespace tessaro {

bool usesDarkTheme(ThemeMode mode, bool systemPrefersDark) {
    switch (mode) {
    case ThemeMode::system:
        return systemPrefersDark;
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    }
    // Reached only by a number cast to ThemeMode that matches no enumerator.
    return false;
}

std::optional<ThemeMode> themeModeFromQml(int value) {
    for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (int(mode) == value)
            return mode;
    }
    return std::nullopt;
}

} // namespace tessaro
