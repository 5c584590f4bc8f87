// How a text field or drop-down field looks in each of its states: floating label, border, hint.
#pragma once

#include "theme/color_scheme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

struct FieldState {
    bool error = false;
    bool enabled = true;
    bool focused = false;
};

// First match wins: in error, disabled, focused, otherwise.
[[nodiscard]] QColor floatingLabelColor(const ColorScheme &colors, FieldState state);
[[nodiscard]] QColor fieldBorderColor(const ColorScheme &colors, FieldState state);
[[nodiscard]] int fieldBorderWidth(FieldState state);

// The decoration of one field for QML: bind the field's state and the theme's colours in, read
// the colours and widths out.
class FieldDecoration : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaro::ColorScheme colors READ colors WRITE setColors NOTIFY changed)
    Q_PROPERTY(bool error READ error WRITE setError NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY changed)
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY changed)
    Q_PROPERTY(int borderWidth READ borderWidth NOTIFY changed)
    Q_PROPERTY(QColor hintColor READ hintColor NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] const ColorScheme &colors() const { return m_colors; }
    void setColors(const ColorScheme &colors);
    [[nodiscard]] bool error() const { return m_state.error; }
    void setError(bool error);
    [[nodiscard]] bool enabled() const { return m_state.enabled; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool focused() const { return m_state.focused; }
    void setFocused(bool focused);

    [[nodiscard]] QColor labelColor() const { return floatingLabelColor(m_colors, m_state); }
    [[nodiscard]] QColor borderColor() const { return fieldBorderColor(m_colors, m_state); }
    [[nodiscard]] int borderWidth() const { return fieldBorderWidth(m_state); }
    [[nodiscard]] QColor hintColor() const { return m_colors.onSurfaceVariant; }

Q_SIGNALS:
    void changed();

private:
    ColorScheme m_colors;
    FieldState m_state;
};

} // namespace tessaro
