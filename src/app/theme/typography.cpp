/*
 * Builds the type scale in two passes: style() turns each row of pixel measures into a TextStyle,
 * then a few entries are replaced or adjusted. The order matters, since the new large title takes
 * its line height from the standard one.
 */
#include "theme/typography.h"

namespace tessaro {

namespace {

// Sets the field and the font together, so that the two do not drift apart.
void setLetterSpacing(TextStyle &style, double spacing) {
    style.letterSpacing = spacing;
    style.font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
}

TextStyle style(int size, double lineBox, int weight, double letterSpacing) {
    TextStyle s;
    s.font.setPixelSize(size);
    s.font.setWeight(QFont::Weight(weight));
    setLetterSpacing(s, letterSpacing);
    // Stored as a ratio: a 24 pixel box at size 16 gives 1.5.
    s.height = lineBox / size;
    return s;
}

} // namespace

Typography appTypography() {
    // The standard scale: size, line box, weight, letter spacing.
    Typography t;
    t.displayLarge = style(57, 64, 400, -0.25);
    t.displayMedium = style(45, 52, 400, 0);
    t.displaySmall = style(36, 44, 400, 0);
    t.headlineLarge = style(32, 40, 400, 0);
    t.headlineMedium = style(28, 36, 400, 0);
    t.headlineSmall = style(24, 32, 400, 0);
    t.titleLarge = style(22, 28, 400, 0);
    t.titleMedium = style(16, 24, 500, 0.15);
    t.titleSmall = style(14, 20, 500, 0.1);
    t.bodyLarge = style(16, 24, 400, 0.5);
    t.bodyMedium = style(14, 20, 400, 0.25);
    t.bodySmall = style(12, 16, 400, 0.4);
    t.labelLarge = style(14, 20, 500, 0.1);
    t.labelMedium = style(12, 16, 500, 0.5);
    t.labelSmall = style(11, 16, 500, 0.5);

    // Our changes to it: a smaller, bolder, tighter title; airier body text.
    const double titleLargeHeight = t.titleLarge.height;
    // Multiplying by the new size cancels the division in style(), so the ratio 28 / 22 survives:
    // about 25.5 pixels at size 20.
    t.titleLarge = style(20, 20 * titleLargeHeight, 600, -0.3);
    t.titleMedium.font.setWeight(QFont::DemiBold);
    // Lines grow from 20 to 21 pixels here, and from 16 to 18 in bodySmall.
    t.bodyMedium.height = 1.5;
    t.bodySmall.height = 1.5;
    setLetterSpacing(t.labelSmall, 0.5);
    return t;
}

} // namespace tessaro
