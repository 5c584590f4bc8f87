/*
 * Derives a field's label colour, border colour and border width from its state, and stores the
 * inputs QML binds. The getters compute from m_colors and m_state on each read, so nothing derived
 * is kept here that could go stale. The setters share one changed() signal and skip it when the
 * value is the same.
 */
#include "theme/field_decoration.h"

namespace tessaro {

namespace {

QColor withOpacity(QColor color, double opacity) {
    // Scales the colour's own alpha instead of replacing it: 0.5 at an opacity of 0.38 gives 0.19.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

QColor floatingLabelColor(const ColorScheme &colors, FieldState state) {
    if (state.error)
        return colors.error;
    if (!state.enabled)
        return withOpacity(colors.onSurface, 0.38);
    if (state.focused)
        return colors.onSurface;
    return colors.onSurfaceVariant;
}

QColor fieldBorderColor(const ColorScheme &colors, FieldState state) {
    if (state.error)
        return colors.error;
    if (!state.enabled)
        return withOpacity(colors.onSurface, 0.12);
    if (state.focused)
        return colors.onSurface;
    return colors.outlineVariant;
}

int fieldBorderWidth(FieldState state) {
    // Error plays no part here: a focused field in error still gets 2.
    return state.enabled && state.focused ? 2 : 1;
}

void FieldDecoration::setColors(const ColorScheme &colors) {
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT changed();
}

void FieldDecoration::setError(bool error) {
    if (m_state.error == error)
        return;
    m_state.error = error;
    Q_EMIT changed();
}

void FieldDecoration::setEnabled(bool enabled) {
    if (m_state.enabled == enabled)
        return;
    m_state.enabled = enabled;
    Q_EMIT changed();
}

void FieldDecoration::setFocused(bool focused) {
    if (m_state.focused == focused)
        return;
    m_state.focused = focused;
    Q_EMIT changed();
}

} // namespace tessaro
