/*
 * Turns a theme mode into an icon name and two colours into styled title text, through stateless
 * functions that the QML-facing statics forward to.
 */
#include "screens/workspace/header/brand_header_view_model.h"

using namespace Qt::StringLiterals;

namespace tessaro {

QString settingsIconName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::system:
        return u"automaticBrightness"_s;
    case ThemeMode::light:
        return u"sun"_s;
    case ThemeMode::dark:
        return u"moon"_s;
    }
    // Reached only by a value outside the three cases, since each of them returns.
    return {};
}

BrandHeaderViewModel::BrandHeaderViewModel(QObject *parent) : QObject(parent) {}

QString BrandHeaderViewModel::iconName(int themeMode) {
    return settingsIconName(themeModeFromQml(themeMode).value_or(ThemeMode::system));
}

namespace {

QString colourText(const QColor &colour) {
    // Opaque colours give #RRGGBB; others put alpha first, so half-transparent red is #80ff0000.
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

} // namespace

QString brandTitleMarkup(const QColor &accent, const QColor &plain) {
    const QString accentText = colourText(accent);
    return u"<font color=\"%1\">Tess</font><font color=\"%2\">aro</font><font color=\"%1\">!</font>"_s
        .arg(accentText, colourText(plain));
}

QString BrandHeaderViewModel::titleMarkup(const QColor &accent, const QColor &plain) {
    return brandTitleMarkup(accent, plain);
}

} // namespace tessaro
