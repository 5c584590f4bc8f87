#include "theme/theme_mode.h"

using namespace Qt::StringLiterals;

namespace tessaro {

QString name(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::system:
        return u"system"_s;
    case ThemeMode::light:
        return u"light"_s;
    case ThemeMode::dark:
        return u"dark"_s;
    }
    return {};
}

std::optional<ThemeMode> themeModeFromName(const QString &name) {
    for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (tessaro::name(mode) == name)
            return mode;
    }
    return std::nullopt;
}

bool usesDarkTheme(ThemeMode mode, bool systemPrefersDark) {
    switch (mode) {
    case ThemeMode::system:
        return systemPrefersDark;
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    }
    return false;
}

} // namespace tessaro
