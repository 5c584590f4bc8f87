// The application's two themes, and for QML the one being shown, which changes with a short
// cross-fade of every colour when the root switches between light and dark.
#pragma once

#include "theme/color_scheme.h"
#include "theme/typography.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

struct ThemeData {
    Brightness brightness = Brightness::light;
    ColorScheme colors;
    Typography typography;
    QColor pageBackground;
};

class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Which theme is shown; changing it cross-fades over `transitionDuration`.
    Q_PROPERTY(bool dark READ isDark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(tessaro::ColorScheme colors READ colors NOTIFY colorsChanged)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY colorsChanged)
    // Text selection: cursor and handles, and the highlight behind selected text.
    Q_PROPERTY(QColor cursorColor READ cursorColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor NOTIFY colorsChanged)
    Q_PROPERTY(tessaro::Typography typography READ typography CONSTANT)

    Q_PROPERTY(int fieldPadding READ fieldPadding CONSTANT)
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(int progressRadius READ progressRadius CONSTANT)
    Q_PROPERTY(int dividerSpace READ dividerSpace CONSTANT)
    Q_PROPERTY(int toolTipDelay READ toolTipDelay CONSTANT)
    Q_PROPERTY(int transitionDuration READ transitionDuration CONSTANT)

public:
    explicit AppTheme(QObject *parent = nullptr);

    // Both themes are built on first use and shared for the rest of the run.
    [[nodiscard]] static const ThemeData &light();
    [[nodiscard]] static const ThemeData &dark();
    [[nodiscard]] static ThemeData create(Brightness brightness);

    [[nodiscard]] bool isDark() const { return m_dark; }
    void setDark(bool dark);
    // For the first frame, which must not fade in from the other theme.
    Q_INVOKABLE void setDarkWithoutTransition(bool dark);

    // Whether a theme mode (a ThemeMode value) shows the dark theme.
    Q_INVOKABLE static bool usesDarkTheme(int themeMode, bool systemPrefersDark);

    // A colour with its opacity scaled, for disabled and state-layer colours.
    Q_INVOKABLE static QColor withOpacity(const QColor &color, double opacity);

    [[nodiscard]] const ColorScheme &colors() const { return m_colors; }
    [[nodiscard]] QColor pageBackground() const { return m_pageBackground; }
    [[nodiscard]] QColor cursorColor() const { return m_colors.onSurface; }
    [[nodiscard]] QColor selectionColor() const;
    [[nodiscard]] Typography typography() const { return light().typography; }
    [[nodiscard]] bool isTransitionRunning() const;

    [[nodiscard]] static constexpr int fieldPadding() { return 14; }
    [[nodiscard]] static constexpr int fieldRadius() { return 8; }
    [[nodiscard]] static constexpr int buttonRadius() { return 8; }
    [[nodiscard]] static constexpr int progressRadius() { return 4; }
    [[nodiscard]] static constexpr int dividerSpace() { return 24; }
    [[nodiscard]] static constexpr int toolTipDelay() { return 450; }
    [[nodiscard]] static constexpr int transitionDuration() { return 200; }

Q_SIGNALS:
    void darkChanged();
    void colorsChanged();

private:
    bool m_dark = false;
    ColorScheme m_colors;
    QColor m_pageBackground;
    ColorScheme m_fromColors;
    QColor m_fromPageBackground;
    QVariantAnimation m_transition;
};

} // namespace tessaro
