#include "theme/app_theme.h"

#include "theme/theme_mode.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace tessaro {

AppTheme::AppTheme(QObject *parent) : QObject(parent) {
    m_colors = light().colors;
    m_pageBackground = light().pageBackground;
    m_transition.setDuration(transitionDuration());
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        const ThemeData &target = m_dark ? dark() : light();
        m_colors = lerp(m_fromColors, target.colors, t.toDouble());
        m_pageBackground = lerp(m_fromPageBackground, target.pageBackground, t.toDouble());
        Q_EMIT colorsChanged();
    });
}

const ThemeData &AppTheme::light() {
    static const ThemeData theme = create(Brightness::light);
    return theme;
}

const ThemeData &AppTheme::dark() {
    static const ThemeData theme = create(Brightness::dark);
    return theme;
}

ThemeData AppTheme::create(Brightness brightness) {
    ThemeData theme;
    theme.brightness = brightness;
    theme.colors = colorSchemeFor(brightness);
    theme.typography = appTypography();
    theme.pageBackground =
        QColor::fromRgba(brightness == Brightness::dark ? 0xFF141416 : 0xFFF3F3F5);
    return theme;
}

void AppTheme::setDark(bool dark) {
    if (m_dark == dark)
        return;
    m_dark = dark;
    // A change in the middle of a fade starts from the colours shown right now.
    m_transition.stop();
    m_fromColors = m_colors;
    m_fromPageBackground = m_pageBackground;
    Q_EMIT darkChanged();
    m_transition.start();
}

void AppTheme::setDarkWithoutTransition(bool dark) {
    m_transition.stop();
    const bool changed = m_dark != dark;
    m_dark = dark;
    const ThemeData &target = dark ? AppTheme::dark() : light();
    m_colors = target.colors;
    m_pageBackground = target.pageBackground;
    if (changed)
        Q_EMIT darkChanged();
    Q_EMIT colorsChanged();
}

bool AppTheme::usesDarkTheme(int themeMode, bool systemPrefersDark) {
    const std::optional<ThemeMode> mode = themeModeFromQml(themeMode);
    if (!mode)
        qWarning() << "Unknown theme mode" << themeMode << "- following the system";
    return tessaro::usesDarkTheme(mode.value_or(ThemeMode::system), systemPrefersDark);
}

QColor AppTheme::withOpacity(const QColor &color, double opacity) {
    QColor out = color;
    out.setAlphaF(float(color.alphaF() * opacity));
    return out;
}

QColor AppTheme::selectionColor() const {
    return withOpacity(m_colors.onSurface, 0.2);
}

bool AppTheme::isTransitionRunning() const {
    return m_transition.state() == QAbstractAnimation::Running;
}

} // namespace tessaro
