// Which of the two themes the application shows: the operating system's choice or a fixed one.
#pragma once

#include <QString>

#include <optional>

namespace tessaro {

enum class ThemeMode { system, light, dark };

// system, light, dark: also the form QML uses for the mode.
[[nodiscard]] QString name(ThemeMode mode);
[[nodiscard]] std::optional<ThemeMode> themeModeFromName(const QString &name);

// Whether `mode` shows the dark theme while the operating system prefers dark apps or not.
[[nodiscard]] bool usesDarkTheme(ThemeMode mode, bool systemPrefersDark);

} // namespace tessaro
