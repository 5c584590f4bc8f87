// Which of the two themes the application shows: the operating system's choice or a fixed one.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaro {

enum class ThemeMode { system, light, dark };

// Whether `mode` shows the dark theme while the operating system prefers dark apps or not.
[[nodiscard]] bool usesDarkTheme(ThemeMode mode, bool systemPrefersDark);

// The modes as QML holds them: ThemeMode.System, ThemeMode.Light and ThemeMode.Dark. QML reads an
// enum's values only when they begin with a capital letter, hence these names; the numbers are
// those of the modes above.
namespace qml_theme_mode {
Q_NAMESPACE
QML_NAMED_ELEMENT(ThemeMode)
enum Value {
    System = int(ThemeMode::system),
    Light = int(ThemeMode::light),
    Dark = int(ThemeMode::dark),
};
Q_ENUM_NS(Value)
} // namespace qml_theme_mode

// The mode a QML value stands for; nothing for a number that is no mode.
[[nodiscard]] std::optional<ThemeMode> themeModeFromQml(int value);

} // namespace tessaro
