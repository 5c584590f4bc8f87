/*
 * Pins the app's look and how it changes: the colour roles, text styles and metrics of both
 * themes, the rules for field borders and labels, and the fade between light and dark. The static
 * themes from AppTheme::light() and dark() serve as the reference, and a local AppTheme is
 * switched and compared with them. Colours are looked up by role name through the meta-object, so
 * the tables can name roles as text. Tests of the fade need the event loop, which the QTRY macros
 * run while they wait. The last part follows the chosen theme through a QML engine to a callback
 * outside QML.
 */
#include "app_main.h"
#include "theme/app_theme.h"
#include "theme/field_decoration.h"
#include "theme/theme_mode.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Reads a colour by its property name, so data rows can name roles and a loop can visit all of
// them. ColorScheme is a gadget, not a QObject, hence readOnGadget.
QColor roleOf(const ColorScheme &scheme, const char *role) {
    const QMetaObject &meta = ColorScheme::staticMetaObject;
    const int index = meta.indexOfProperty(role);
    // A misspelt role gives an invalid colour, whose rgba() is opaque black; no row of the role
    // table expects that, so the mistake shows up as a failure.
    return index < 0 ? QColor() : meta.property(index).readOnGadget(&scheme).value<QColor>();
}

// For example 0xFF5D5D66 passes: red and green are both 93 and blue is 102, 9 above them. A blue
// channel 11 above red, or below it, fails.
bool isNeutralGrey(const QColor &color) {
    // Cool greys: blue at most a little above red and green, no other hue.
    return qAbs(color.red() - color.green()) <= 2 && color.blue() >= color.red() &&
           color.blue() - color.red() <= 10;
}

} // namespace

class TestAppTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roles_data() {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<quint32>("light");
        QTest::addColumn<quint32>("dark");
        // The role name serves as both the row's name and its first column, so a failure names the
        // role at once.
        const auto row = [](const char *role, quint32 light, quint32 dark) {
            QTest::addRow("%s", role) << QByteArray(role) << light << dark;
        };
        row("primary", 0xFFA62E40, 0xFFA93246);
        row("onPrimary", 0xFFFFF7F8, 0xFFFFF7F8);
        row("surface", 0xFFFFFFFF, 0xFF202023);
        row("onSurface", 0xFF202024, 0xFFF2F2F4);
        row("onSurfaceVariant", 0xFF5D5D66, 0xFFBDBDC5);
        row("outlineVariant", 0xFFCCCCD2, 0xFF48484F);
        row("surfaceContainerLowest", 0xFFF7F7F9, 0xFF151517);
        row("surfaceContainerLow", 0xFFF0F0F3, 0xFF29292D);
        row("surfaceContainerHighest", 0xFFDFDFE4, 0xFF3D3D44);
        row("error", 0xFF9C241D, 0xFFFFB4AB);
        row("errorContainer", 0xFFFFEDEA, 0xFF492624);
        row("onErrorContainer", 0xFF731812, 0xFFFFDAD5);
        // The tint is fully transparent in both themes, which is why the check for opaque greys
        // has to leave it out.
        row("surfaceTint", 0x00000000, 0x00000000);
    }
    void roles() {
        QFETCH(QByteArray, role);
        QFETCH(quint32, light);
        QFETCH(quint32, dark);
        // rgba() packs the colour as 0xAARRGGBB, so the alpha is compared along with the channels.
        QCOMPARE(roleOf(AppTheme::light().colors, role).rgba(), light);
        QCOMPARE(roleOf(AppTheme::dark().colors, role).rgba(), dark);
    }

    void remainingRolesAreOpaqueNeutralGreys() {
        // These roles carry a hue or are transparent. Each has its exact value in the role table,
        // so nothing goes unchecked by skipping it here.
        const QSet<QByteArray> accented{"primary",        "onPrimary",        "error",
                                        "errorContainer", "onErrorContainer", "surfaceTint"};
        const QMetaObject &meta = ColorScheme::staticMetaObject;
        // Without a minimum count the loop below would pass with nothing to look at, for instance
        // if the roles were no longer properties. Subtracting the offset leaves out inherited
        // ones.
        QVERIFY(meta.propertyCount() - meta.propertyOffset() >= 40);
        for (const ThemeData *theme : {&AppTheme::light(), &AppTheme::dark()}) {
            for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
                const QByteArray role = meta.property(i).name();
                const QColor color = roleOf(theme->colors, role);
                if (accented.contains(role))
                    continue;
                QVERIFY2(color.isValid() && color.alpha() == 255, role.constData());
                QVERIFY2(isNeutralGrey(color), role.constData());
            }
        }
    }

    void pageBackgroundAndBrightness() {
        QCOMPARE(AppTheme::light().pageBackground.rgba(), 0xFFF3F3F5u);
        QCOMPARE(AppTheme::dark().pageBackground.rgba(), 0xFF141416u);
        QCOMPARE(AppTheme::light().brightness, Brightness::light);
        QCOMPARE(AppTheme::dark().brightness, Brightness::dark);
    }

    void themesAreBuiltOnce() {
        // The addresses are compared, not the contents: light() and dark() must return references
        // to lasting objects, which the loops over theme pointers in this class rely on.
        QCOMPARE(&AppTheme::light(), &AppTheme::light());
        QCOMPARE(&AppTheme::dark(), &AppTheme::dark());
        // create() builds a separate theme, which must still match the shared one in its colours.
        QCOMPARE(AppTheme::create(Brightness::dark).colors, AppTheme::dark().colors);
    }

    void textStyles() {
        const Typography t = AppTheme::light().typography;
        QCOMPARE(t.titleLarge.font.pixelSize(), 20);
        QCOMPARE(t.titleLarge.font.weight(), QFont::DemiBold);
        QCOMPARE(t.titleLarge.letterSpacing, -0.3);
        // Qt keeps letter spacing in 1/64 pixel.
        QVERIFY(qAbs(t.titleLarge.font.letterSpacing() - -0.3) <= 1.0 / 64);
        // The spacing is an amount in pixels; read as a percentage, -0.3 would mean something else
        // entirely.
        QCOMPARE(t.titleLarge.font.letterSpacingType(), QFont::AbsoluteSpacing);
        QCOMPARE(t.titleMedium.font.weight(), QFont::DemiBold);
        QCOMPARE(t.titleMedium.font.pixelSize(), 16);
        QCOMPARE(t.bodyMedium.height, 1.5);
        // The height is a factor of the font size: 14 pixels times 1.5 gives 21.
        QCOMPARE(t.bodyMedium.lineHeight(), 21.0);
        QCOMPARE(t.bodySmall.height, 1.5);
        QCOMPARE(t.labelSmall.letterSpacing, 0.5);
        // 0.5 is exactly 32/64 and can be compared directly, whereas -0.3 would be 19.2 steps and
        // needs the tolerance above.
        QCOMPARE(t.labelSmall.font.letterSpacing(), 0.5);
        // The rest is the standard scale.
        QCOMPARE(t.bodyLarge.font.pixelSize(), 16);
        QCOMPARE(t.labelLarge.font.weight(), QFont::Medium);
        QCOMPARE(t.labelLarge.font.pixelSize(), 14);
        // The two themes differ in colour only, so switching between them never moves text.
        QCOMPARE(AppTheme::dark().typography, t);
    }

    // The eight rows cover every combination of the three flags. An error wins over everything and
    // stays fully opaque, then disabled wins over focused, and focus only matters for an enabled
    // field without an error.
    void floatingLabelColour_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<double>("opacity");
        QTest::addRow("normal") << false << true << false << "onSurfaceVariant"_ba << 1.0;
        QTest::addRow("focused") << false << true << true << "onSurface"_ba << 1.0;
        QTest::addRow("disabled") << false << false << false << "onSurface"_ba << 0.38;
        QTest::addRow("disabled and focused") << false << false << true << "onSurface"_ba << 0.38;
        QTest::addRow("error") << true << true << false << "error"_ba << 1.0;
        QTest::addRow("error and focused") << true << true << true << "error"_ba << 1.0;
        QTest::addRow("error and disabled") << true << false << false << "error"_ba << 1.0;
        QTest::addRow("error, disabled, focused") << true << false << true << "error"_ba << 1.0;
    }
    void floatingLabelColour() {
        QFETCH(bool, error);
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        QFETCH(QByteArray, role);
        QFETCH(double, opacity);
        for (const ThemeData *theme : {&AppTheme::light(), &AppTheme::dark()}) {
            QColor expected = roleOf(theme->colors, role);
            // The alpha is set on the expected colour in the same way for every row; 1.0 leaves an
            // opaque role as it was.
            expected.setAlphaF(float(opacity));
            QCOMPARE(floatingLabelColor(theme->colors, {error, enabled, focused}), expected);
        }
    }

    // Two independent rules: an error decides the colour before focus does, and focus alone
    // decides the width. A focused error therefore has the error colour at width 2.
    void fieldBorder_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<int>("width");
        QTest::addRow("enabled") << false << false << "outlineVariant"_ba << 1;
        QTest::addRow("focused") << false << true << "onSurface"_ba << 2;
        QTest::addRow("error") << true << false << "error"_ba << 1;
        QTest::addRow("focused error") << true << true << "error"_ba << 2;
    }
    void fieldBorder() {
        QFETCH(bool, error);
        QFETCH(bool, focused);
        QFETCH(QByteArray, role);
        QFETCH(int, width);
        // The fields are given by position: error, enabled, focused. The border is checked for
        // enabled fields only.
        const FieldState state{error, true, focused};
        QCOMPARE(fieldBorderColor(AppTheme::light().colors, state),
                 roleOf(AppTheme::light().colors, role));
        QCOMPARE(fieldBorderWidth(state), width);
    }

    void fieldDecorationFollowsItsInputs() {
        FieldDecoration decoration;
        QSignalSpy changed(&decoration, &FieldDecoration::changed);
        decoration.setColors(AppTheme::dark().colors);
        decoration.setEnabled(false);
        decoration.setError(true);
        // One signal per setter that changed something. This also needs a new decoration to start
        // enabled and without an error, or one of the calls would have been silent.
        QCOMPARE(changed.size(), 3);
        // The field is disabled too at this point, and the error colour still wins.
        QCOMPARE(decoration.labelColor(), AppTheme::dark().colors.error);
        // Setting the same value again must stay silent, so the count remains 3.
        decoration.setError(true);
        QCOMPARE(changed.size(), 3);
        // The hint keeps its normal colour although the field is both disabled and in error.
        QCOMPARE(decoration.hintColor(), AppTheme::dark().colors.onSurfaceVariant);
    }

    void selectionColours() {
        AppTheme theme;
        // Skips the fade, so the colours can be compared at once without running the event loop.
        theme.setDarkWithoutTransition(true);
        QCOMPARE(theme.cursorColor(), AppTheme::dark().colors.onSurface);
        QColor highlight = AppTheme::dark().colors.onSurface;
        // The selection is the text colour at one fifth opacity, so it follows the theme without a
        // role of its own.
        highlight.setAlphaF(0.2f);
        QCOMPARE(theme.selectionColor(), highlight);
    }

    void componentMetrics() {
        QCOMPARE(AppTheme::fieldPadding(), 14);
        QCOMPARE(AppTheme::fieldRadius(), 8);
        QCOMPARE(AppTheme::buttonRadius(), 8);
        QCOMPARE(AppTheme::progressRadius(), 4);
        QCOMPARE(AppTheme::dividerSpace(), 24);
        QCOMPARE(AppTheme::toolTipDelay(), 450);
        QCOMPARE(AppTheme::transitionDuration(), 200);
    }

    void themeMode_data() {
        QTest::addColumn<int>("mode"); // as QML holds it
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        // The system's setting matters only in the System mode; the Light and Dark rows use the
        // opposite system setting to prove it is ignored.
        QTest::addRow("system, light system") << int(qml_theme_mode::System) << false << false;
        QTest::addRow("system, dark system") << int(qml_theme_mode::System) << true << true;
        QTest::addRow("light, dark system") << int(qml_theme_mode::Light) << true << false;
        QTest::addRow("dark, light system") << int(qml_theme_mode::Dark) << false << true;
        // QML passes a plain int, so a value outside the enum can arrive. 7 behaves like System
        // and takes the dark setting.
        QTest::addRow("no mode follows the system") << 7 << true << true;
    }
    void themeMode() {
        QFETCH(int, mode);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        QCOMPARE(AppTheme::usesDarkTheme(mode, systemDark), dark);
    }

    void switchingCrossFadesEveryColour() {
        AppTheme theme;
        QCOMPARE(theme.colors(), AppTheme::light().colors);
        QSignalSpy colorsChanged(&theme, &AppTheme::colorsChanged);
        theme.setDark(true);
        // The flag changes at once while the colours follow over time. Right after the call the
        // theme is already dark, but its colours are not yet the dark ones.
        QVERIFY(theme.isDark());
        QVERIFY(theme.isTransitionRunning());
        QVERIFY(theme.colors() != AppTheme::dark().colors);
        // Runs the event loop until the fade has arrived; the default wait of the QTRY macros is
        // far longer than the 200 milliseconds it takes.
        QTRY_COMPARE(theme.colors(), AppTheme::dark().colors);
        QCOMPARE(theme.pageBackground(), AppTheme::dark().pageBackground);
        QVERIFY(!theme.isTransitionRunning());
        // Frames in between blend the two themes.
        QVERIFY(colorsChanged.size() > 2);

        // Back again halfway: the fade starts from the colours on screen.
        theme.setDark(false);
        // Waits until the fade back has visibly left the dark end; reversing any earlier would
        // prove nothing about starting halfway.
        QTRY_VERIFY(theme.colors().primary != AppTheme::dark().colors.primary);
        const ColorScheme midway = theme.colors();
        theme.setDark(true);
        // No event is handled between taking `midway` and this comparison, so the colours must be
        // exactly equal. A fade that restarted from the light theme would jump here.
        QCOMPARE(theme.colors(), midway);
        QTRY_COMPARE(theme.colors(), AppTheme::dark().colors);
    }

    void sameBrightnessChangesNothing() {
        AppTheme theme;
        QSignalSpy colorsChanged(&theme, &AppTheme::colorsChanged);
        QSignalSpy darkChanged(&theme, &AppTheme::darkChanged);
        // A new theme is already light, so this asks for what is shown: no fade may start and
        // neither signal may be sent.
        theme.setDark(false);
        QVERIFY(!theme.isTransitionRunning());
        QCOMPARE(colorsChanged.size(), 0);
        QCOMPARE(darkChanged.size(), 0);
    }

    void firstFrameNeedsNoFade() {
        AppTheme theme;
        // At start there is nothing on screen to fade from, so the colours and the page background
        // must be final as soon as the call returns.
        theme.setDarkWithoutTransition(true);
        QVERIFY(!theme.isTransitionRunning());
        QCOMPARE(theme.colors(), AppTheme::dark().colors);
        QCOMPARE(theme.pageBackground(), AppTheme::dark().pageBackground);
    }

    // The host's window frame hears of the theme the user chose at once and on every change,
    // for as long as the window lives.
    void hostFollowsTheShownTheme() {
        QQmlEngine engine;
        initializeEngine(engine);
        // As in the host, the module is in use before the frame asks.
        QQmlComponent root(&engine);
        // The import is what brings the Tessaro module into use; the object itself is empty.
        root.setData("import QtQml\nimport Tessaro\nQtObject {}", QUrl());
        std::unique_ptr<QObject> made(root.create());
        // create() returns null when the QML does not load, and errorString() then tells why.
        QVERIFY2(made, qPrintable(root.errorString()));
        // The engine owns the singleton, so the pointer is not deleted here. This is the instance
        // QML sees, not a local theme as in the other tests.
        auto *theme = engine.singletonInstance<AppTheme *>(qmlTypeId("Tessaro", 1, 0, "AppTheme"));
        QVERIFY(theme);
        // Sets a known start, so the first value reported does not depend on the system's own
        // setting.
        theme->setDarkWithoutTransition(false);
        // Declared before the window, and so destroyed after it: the callback writes to this list
        // by reference for as long as the window lives.
        QList<bool> told;
        auto window = std::make_unique<QObject>();
        followDarkTheme(engine, window.get(), [&told](bool dark) { told << dark; });
        // The current theme is reported during the call itself, before any change.
        QCOMPARE(told, QList<bool>{false});
        theme->setDark(true);
        // Asking for dark a second time is not a change and must not be reported.
        theme->setDark(true);
        QCOMPARE(told, (QList<bool>{false, true}));
        // The window's lifetime bounds the connection. Once it is gone, the change that follows
        // must not reach the callback, and the list keeps its two entries.
        window.reset();
        theme->setDark(false);
        QCOMPARE(told, (QList<bool>{false, true}));
    }

    void blendEnds_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<quint32>("expected");
        QTest::addRow("start") << 0.0 << 0xFF000000u;
        // All four channels are blended separately, alpha included: halfway between 0 and 255 is
        // 127.5, rounded up to 128 or 0x80. The colour is not weighted by its alpha, which would
        // give a different grey.
        QTest::addRow("middle") << 0.5 << 0x80808080u;
        QTest::addRow("end") << 1.0 << 0x00FFFFFFu;
    }
    void blendEnds() {
        QFETCH(double, t);
        QFETCH(quint32, expected);
        QCOMPARE(lerp(QColor::fromRgba(0xFF000000), QColor::fromRgba(0x00FFFFFF), t).rgba(),
                 expected);
    }
};

} // namespace tessaro

// Unlike the tests without a GUI, this one builds fonts, which need a QGuiApplication to exist
// first.
QTEST_MAIN(tessaro::TestAppTheme)
#include "test_app_theme.moc"
