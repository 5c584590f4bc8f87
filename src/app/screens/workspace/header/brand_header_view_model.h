// What the header's settings button shows for the current theme mode: its icon (the words for
// assistive technology are the view's own, so that they follow a change of language).
#pragma once

#include "theme/theme_mode.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

// automaticBrightness for system, sun for light, moon for dark.
[[nodiscard]] QString settingsIconName(ThemeMode mode);
// The title "Tessaro!" as styled text in two colour runs: "Tess" and "!" in the accent colour,
// "aro" in the plain one. Built here rather than by joining colours to text in a binding, which
// the theme's fade re-evaluates on every frame.
[[nodiscard]] QString brandTitleMarkup(const QColor &accent, const QColor &plain);

class BrandHeaderViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit BrandHeaderViewModel(QObject *parent = nullptr);

    // The rules above for a mode as QML holds it (a ThemeMode value); an unknown value reads as
    // system, the mode every start begins with.
    Q_INVOKABLE static QString iconName(int themeMode);
    Q_INVOKABLE static QString titleMarkup(const QColor &accent, const QColor &plain);
};

} // namespace tessaro
