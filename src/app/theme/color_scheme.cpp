#include "theme/color_scheme.h"

#include <QMetaProperty>

#include <cmath>

namespace tessaro {

namespace {

QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

ColorScheme lightScheme() {
    ColorScheme s;
    s.primary = argb(0xFFA62E40);
    s.onPrimary = argb(0xFFFFF7F8);
    s.surface = argb(0xFFFFFFFF);
    s.onSurface = argb(0xFF202024);
    s.onSurfaceVariant = argb(0xFF5D5D66);
    s.outlineVariant = argb(0xFFCCCCD2);
    s.surfaceContainerLowest = argb(0xFFF7F7F9);
    s.surfaceContainerLow = argb(0xFFF0F0F3);
    s.surfaceContainerHighest = argb(0xFFDFDFE4);
    s.error = argb(0xFF9C241D);
    s.errorContainer = argb(0xFFFFEDEA);
    s.onErrorContainer = argb(0xFF731812);
    s.surfaceTint = argb(0x00000000);

    // Everything else stays in the same cool grey family, so nothing but the accent and the
    // error roles carries a hue.
    s.primaryContainer = argb(0xFFE6E6EA);
    s.onPrimaryContainer = argb(0xFF202024);
    s.secondary = argb(0xFF5D5D66);
    s.onSecondary = argb(0xFFFFFFFF);
    s.secondaryContainer = argb(0xFFE6E6EA);
    s.onSecondaryContainer = argb(0xFF202024);
    s.tertiary = argb(0xFF46464D);
    s.onTertiary = argb(0xFFFFFFFF);
    s.tertiaryContainer = argb(0xFFDFDFE4);
    s.onTertiaryContainer = argb(0xFF202024);
    s.onError = argb(0xFFFFFFFF);
    s.surfaceDim = argb(0xFFDADADF);
    s.surfaceBright = argb(0xFFFFFFFF);
    s.surfaceContainer = argb(0xFFEAEAEE);
    s.surfaceContainerHigh = argb(0xFFE5E5EA);
    s.outline = argb(0xFF7A7A83);
    s.shadow = argb(0xFF000000);
    s.scrim = argb(0xFF000000);
    s.inverseSurface = argb(0xFF2F2F33);
    s.onInverseSurface = argb(0xFFF2F2F4);
    s.inversePrimary = argb(0xFFCCCCD2);
    return s;
}

ColorScheme darkScheme() {
    ColorScheme s;
    s.primary = argb(0xFFA93246);
    s.onPrimary = argb(0xFFFFF7F8);
    s.surface = argb(0xFF202023);
    s.onSurface = argb(0xFFF2F2F4);
    s.onSurfaceVariant = argb(0xFFBDBDC5);
    s.outlineVariant = argb(0xFF48484F);
    s.surfaceContainerLowest = argb(0xFF151517);
    s.surfaceContainerLow = argb(0xFF29292D);
    s.surfaceContainerHighest = argb(0xFF3D3D44);
    s.error = argb(0xFFFFB4AB);
    s.errorContainer = argb(0xFF492624);
    s.onErrorContainer = argb(0xFFFFDAD5);
    s.surfaceTint = argb(0x00000000);

    s.primaryContainer = argb(0xFF3D3D44);
    s.onPrimaryContainer = argb(0xFFF2F2F4);
    s.secondary = argb(0xFFBDBDC5);
    s.onSecondary = argb(0xFF2F2F33);
    s.secondaryContainer = argb(0xFF3D3D44);
    s.onSecondaryContainer = argb(0xFFF2F2F4);
    s.tertiary = argb(0xFFD2D2D9);
    s.onTertiary = argb(0xFF2F2F33);
    s.tertiaryContainer = argb(0xFF48484F);
    s.onTertiaryContainer = argb(0xFFF2F2F4);
    s.onError = argb(0xFF202023);
    s.surfaceDim = argb(0xFF18181B);
    s.surfaceBright = argb(0xFF3A3A40);
    s.surfaceContainer = argb(0xFF313136);
    s.surfaceContainerHigh = argb(0xFF37373D);
    s.outline = argb(0xFF8E8E97);
    s.shadow = argb(0xFF000000);
    s.scrim = argb(0xFF000000);
    s.inverseSurface = argb(0xFFE4E4E8);
    s.onInverseSurface = argb(0xFF2F2F33);
    s.inversePrimary = argb(0xFF5D5D66);
    return s;
}

// Fixed roles keep one value in both brightnesses.
void setFixedRoles(ColorScheme &s) {
    s.primaryFixed = s.secondaryFixed = s.tertiaryFixed = argb(0xFFE6E6EA);
    s.primaryFixedDim = s.secondaryFixedDim = s.tertiaryFixedDim = argb(0xFFCCCCD2);
    s.onPrimaryFixed = s.onSecondaryFixed = s.onTertiaryFixed = argb(0xFF1A1A1E);
    s.onPrimaryFixedVariant = s.onSecondaryFixedVariant = s.onTertiaryFixedVariant =
        argb(0xFF46464D);
}

int lerpChannel(int a, int b, double t) {
    return int(std::lround(a + (b - a) * t));
}

} // namespace

ColorScheme colorSchemeFor(Brightness brightness) {
    ColorScheme scheme = brightness == Brightness::dark ? darkScheme() : lightScheme();
    setFixedRoles(scheme);
    return scheme;
}

QColor lerp(const QColor &a, const QColor &b, double t) {
    const QRgb x = a.rgba();
    const QRgb y = b.rgba();
    return QColor::fromRgba(
        qRgba(lerpChannel(qRed(x), qRed(y), t), lerpChannel(qGreen(x), qGreen(y), t),
              lerpChannel(qBlue(x), qBlue(y), t), lerpChannel(qAlpha(x), qAlpha(y), t)));
}

ColorScheme lerp(const ColorScheme &a, const ColorScheme &b, double t) {
    ColorScheme out;
    const QMetaObject &meta = ColorScheme::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty role = meta.property(i);
        const QColor from = role.readOnGadget(&a).value<QColor>();
        const QColor to = role.readOnGadget(&b).value<QColor>();
        role.writeOnGadget(&out, lerp(from, to, t));
    }
    return out;
}

} // namespace tessaro
