// The text styles of the themes: the standard Material 3 type scale with a few of our own changes.
#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

// A font and its line height as a multiple of the font size. The font carries the letter spacing
// as closely as Qt stores it (in 1/64 pixel); `letterSpacing` keeps the intended value.
struct TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QFont font MEMBER font)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
    Q_PROPERTY(double lineHeight READ lineHeight)

public:
    QFont font;
    double height = 1.0;
    double letterSpacing = 0.0;

    // The height of one line in logical pixels.
    [[nodiscard]] double lineHeight() const { return font.pixelSize() * height; }

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

struct Typography {
    Q_GADGET
    QML_VALUE_TYPE(typography)
    Q_PROPERTY(tessaro::TextStyle displayLarge MEMBER displayLarge)
    Q_PROPERTY(tessaro::TextStyle displayMedium MEMBER displayMedium)
    Q_PROPERTY(tessaro::TextStyle displaySmall MEMBER displaySmall)
    Q_PROPERTY(tessaro::TextStyle headlineLarge MEMBER headlineLarge)
    Q_PROPERTY(tessaro::TextStyle headlineMedium MEMBER headlineMedium)
    Q_PROPERTY(tessaro::TextStyle headlineSmall MEMBER headlineSmall)
    Q_PROPERTY(tessaro::TextStyle titleLarge MEMBER titleLarge)
    Q_PROPERTY(tessaro::TextStyle titleMedium MEMBER titleMedium)
    Q_PROPERTY(tessaro::TextStyle titleSmall MEMBER titleSmall)
    Q_PROPERTY(tessaro::TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(tessaro::TextStyle bodyMedium MEMBER bodyMedium)
    Q_PROPERTY(tessaro::TextStyle bodySmall MEMBER bodySmall)
    Q_PROPERTY(tessaro::TextStyle labelLarge MEMBER labelLarge)
    Q_PROPERTY(tessaro::TextStyle labelMedium MEMBER labelMedium)
    Q_PROPERTY(tessaro::TextStyle labelSmall MEMBER labelSmall)

public:
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    friend bool operator==(const Typography &, const Typography &) = default;
};

// The type scale every theme uses. The font family is the platform's standard one.
[[nodiscard]] Typography appTypography();

} // namespace tessaro
