// The header, its settings menu, the about dialog and the cache problem row as real QML on a real
// display: driven by keys and clicks, read back through properties, frames and the accessibility
// tree. The controller underneath runs over the fakes, so each test decides when work ends.
#include "app_main.h"
#include "controller_fakes.h"
#include "qml_test_helpers.h"
#include "render_support.h"
#include "services/system/preference_store.h"
#include "support/failures.h"
#include "theme/app_theme.h"
#include "theme/theme_mode.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

const QString clearedNotice = u"Temporary source cache cleared. Saved clips are unchanged."_s;
const QString pruneFailed =
    u"Could not clean up temporary sources. Check temporary-folder permissions and free disk "
    u"space, then retry Clear cache in Settings. Cannot list: /cache/sources"_s;
const QString clearFailed =
    u"Could not clear temporary sources. Check temporary-folder permissions and free disk space, "
    u"then retry Clear cache in Settings. Cannot delete: /cache/sources (Permission denied)"_s;

AppTheme *themeOf(QQmlEngine &engine) {
    return engine.singletonInstance<AppTheme *>(qmlTypeId("Tessaro", 1, 0, "AppTheme"));
}

// Objects by name anywhere under the window, popups included (they live in the overlay).
QObject *named(QQuickView &view, const QString &name) {
    if (QObject *found = view.rootObject()->findChild<QObject *>(name))
        return found;
    return view.contentItem()->findChild<QObject *>(name);
}

QQuickItem *namedItem(QQuickView &view, const QString &name) {
    return qobject_cast<QQuickItem *>(named(view, name));
}

QAccessibleInterface *accessibleOf(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

void clickAt(QQuickView &view, QQuickItem *item) {
    clickItem(&view, item);
}

// Whether `image` has a pixel of exactly `color` inside `area` (in logical pixels).
bool hasPixel(const QImage &image, QRectF area, QColor color) {
    const QRect pixels =
        QRectF(area.topLeft() * image.devicePixelRatio(), area.size() * image.devicePixelRatio())
            .toAlignedRect()
            .intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if ((image.pixel(x, y) | 0xFF000000) == color.rgba())
                return true;
        }
    }
    return false;
}

} // namespace

using test::grabFrame;
using test::rendersFolder;

class TestBrandHeader : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    // Shows nothing; declared first, so that it outlives the controller that uses it.
    DesktopShell m_shell;
    std::unique_ptr<ControllerHarness> m_harness;
    std::unique_ptr<QQuickView> m_view;

    ClipController &controller() { return *m_harness->controller; }
    FakePipeline &pipeline() { return *m_harness->pipeline; }
    QQuickView &view() { return *m_view; }
    QObject *page() { return m_view->rootObject(); }
    QQuickItem *button() { return namedItem(*m_view, u"settingsButton"_s); }
    QObject *menu() { return named(*m_view, u"settingsMenu"_s); }
    QObject *dialog() { return named(*m_view, u"aboutDialog"_s); }
    QQuickItem *entry(const QString &name) { return namedItem(*m_view, name); }
    bool menuOpened() { return menu()->property("opened").toBool(); }
    bool menuShown() { return menu()->property("visible").toBool(); }

    // The page over a controller whose start-up prune has ended, shown and ready for keys.
    bool showPage(ThemeMode themeMode) {
        m_harness =
            std::make_unique<ControllerHarness>(std::chrono::hours(1), std::nullopt, &m_shell);
        controller().initializeCache();
        if (!QTest::qWaitFor([&] { return controller().canClearCache(); }, 30000))
            return false;
        m_view = std::make_unique<QQuickView>();
        initializeEngine(*m_view->engine());
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->setInitialProperties(
            {{u"themeMode"_s, int(themeMode)},
             {u"controller"_s, QVariant::fromValue(m_harness->controller.get())}});
        m_view->setSource(QUrl::fromLocalFile(qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                                              u"/tests/screens/data/HeaderHarness.qml"_s));
        if (m_view->status() != QQuickView::Ready)
            return false;
        m_view->resize(720, 520);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return false;
        m_view->requestActivate();
        if (!QTest::qWaitForWindowActive(m_view.get()))
            return false;
        // Settle the theme: the first frame shows it without a fade.
        return QTest::qWaitFor([&] { return !themeOf(*m_view->engine())->isTransitionRunning(); },
                               30000);
    }

    // Tab to the settings button, the only control in the page's tab order.
    bool focusButtonByKeyboard() {
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        return QTest::qWaitFor([&] { return button()->hasActiveFocus(); }, 20000) &&
               button()->property("visualFocus").toBool();
    }

    bool openMenuWith(Qt::Key key) {
        QTest::keyClick(m_view.get(), key);
        return QTest::qWaitFor([&] { return menuOpened(); }, 20000);
    }

    bool waitMenuGone() {
        return QTest::qWaitFor([&] { return !menuShown(); }, 20000);
    }

    QString noticeText() { return named(*m_view, u"notice"_s)->property("text").toString(); }
    bool noticeShown() { return named(*m_view, u"notice"_s)->property("shown").toBool(); }
    QQuickItem *problemRow() { return namedItem(*m_view, u"cacheProblemRow"_s); }
    QQuickItem *retryButton() { return namedItem(*m_view, u"retryClearingCacheButton"_s); }

    // A prune before a job fails, leaving a cache error; the job then runs until `finishJob`.
    void failAPrune(bool finishJob) {
        pipeline().maintenanceFailure =
            std::make_exception_ptr(FileSystemFailure(u"Cannot list"_s, u"/cache/sources"_s));
        controller().add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE_WITH_TIMEOUT(pipeline().runs.size(), 1, 30000);
        pipeline().maintenanceFailure = nullptr;
        if (finishJob) {
            pipeline().complete(0, u"/tmp/clips/a.mkv"_s);
            QTRY_VERIFY_WITH_TIMEOUT(controller().canClearCache(), 30000);
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QAccessible::setActive(true);
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The preference store in this run's folder (test mode would put it under ~/.qttest),
        // under an organization: without one, QSettings calls every read and write denied.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        QCoreApplication::setOrganizationName(u"TessaroTests"_s);
    }
    // Every test starts from the default settings.
    void init() { QSettings().clear(); }
    void cleanup() {
        m_view.reset();
        m_harness.reset();
    }

    void settingsButtonShowsTheMode_data() {
        QTest::addColumn<ThemeMode>("themeMode");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("description");
        QTest::addRow("system") << ThemeMode::system << u"automaticBrightness"_s
                                << u"Theme follows the system"_s;
        QTest::addRow("light") << ThemeMode::light << u"sun"_s << u"Light theme"_s;
        QTest::addRow("dark") << ThemeMode::dark << u"moon"_s << u"Dark theme"_s;
    }
    void settingsButtonShowsTheMode() {
        QFETCH(ThemeMode, themeMode);
        QFETCH(QString, icon);
        QFETCH(QString, description);
        QVERIFY(showPage(themeMode));
        QCOMPARE(button()->property("iconName").toString(), icon);
        QAccessibleInterface *accessible = accessibleOf(button());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), u"Settings"_s);
        QCOMPARE(accessible->text(QAccessible::Description), description);

        // The tooltip once the pointer rests on the button (it is built on the first hover).
        QTest::mouseMove(&view(), QPoint(5, 5));
        QVERIFY(!named(view(), u"settingsToolTip"_s));
        QTest::mouseMove(&view(), button()->mapToScene({20, 20}).toPoint());
        QObject *toolTip = named(view(), u"settingsToolTip"_s);
        QVERIFY(toolTip);
        QCOMPARE(toolTip->property("text").toString(), u"Settings"_s);
        QTRY_VERIFY_WITH_TIMEOUT(toolTip->property("opened").toBool(), 20000);
    }

    // Each mode's icon, drawn in the icon colour and different from the others; saved at the
    // display's scale for a look by eye (the suite runs this at 1x and at 2x).
    void iconsAreDrawnAndDiffer() {
        QVERIFY(showPage(ThemeMode::light));
        QObject *header = named(view(), u"header"_s);
        QHash<QString, QImage> icons;
        const QList<std::pair<QString, ThemeMode>> modes{{u"system"_s, ThemeMode::system},
                                                         {u"light"_s, ThemeMode::light},
                                                         {u"dark"_s, ThemeMode::dark}};
        for (const auto &[mode, value] : modes) {
            // The header alone shows the mode here: the page stays light for the comparison.
            header->setProperty("themeMode", int(value));
            const QImage frame = grabFrame(view());
            QVERIFY(!frame.isNull());
            const QRectF box = button()->mapRectToScene(button()->boundingRect());
            const qreal ratio = frame.devicePixelRatio();
            const QImage icon =
                frame.copy(QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect());
            QVERIFY(
                icon.save(rendersFolder() + u"/settings-icon-%1-%2x.png"_s.arg(mode).arg(ratio)));
            // Fully covered pixels carry the icon colour exactly: the shapes are solid, not faint.
            QVERIFY2(hasPixel(frame, box, AppTheme::light().colors.onSurfaceVariant),
                     qPrintable(mode));
            icons.insert(mode, icon);
        }
        QVERIFY(icons[u"system"_s] != icons[u"light"_s]);
        QVERIFY(icons[u"light"_s] != icons[u"dark"_s]);
        QVERIFY(icons[u"dark"_s] != icons[u"system"_s]);
    }

    void titleReadsAsOneWordInTwoColours_data() {
        QTest::addColumn<bool>("dark");
        QTest::addRow("light") << false;
        QTest::addRow("dark") << true;
    }
    void titleReadsAsOneWordInTwoColours() {
        QFETCH(bool, dark);
        QVERIFY(showPage(dark ? ThemeMode::dark : ThemeMode::light));
        QQuickItem *header = namedItem(view(), u"header"_s);
        QQuickItem *title = nullptr;
        for (QQuickItem *child : header->childItems()) {
            QAccessibleInterface *accessible = accessibleOf(child);
            if (accessible && accessible->role() == QAccessible::StaticText)
                title = child;
        }
        QVERIFY(title);
        QCOMPARE(accessibleOf(title)->text(QAccessible::Name), u"Tessaro!"_s);

        const QImage frame = grabFrame(view());
        QVERIFY(frame.save(rendersFolder() + u"/header-"_s +
                           QLatin1String(QTest::currentDataTag()) + u".png"_s));
        const QRectF box = title->mapRectToScene(
            QRectF(0, 0, title->property("contentWidth").toReal(), title->height()));
        const ThemeData &theme = dark ? AppTheme::dark() : AppTheme::light();
        QVERIFY(hasPixel(frame, box, theme.colors.primary));
        QVERIFY(hasPixel(frame, box, dark ? QColor(Qt::white) : theme.colors.onSurface));
        // Not the other theme's plain colour.
        QVERIFY(!hasPixel(frame, box, dark ? theme.colors.onSurface : QColor(Qt::white)));
    }

    // The menu's entries in order, the current mode checked and highlighted whichever way the menu
    // is opened, every entry 48 high, and the checks exposed to assistive technology.
    void menuOpensOnTheCurrentMode_data() {
        QTest::addColumn<ThemeMode>("themeMode");
        QTest::addColumn<int>("how"); // 0: Space, 1: Enter, 2: click
        QTest::addRow("system, Space") << ThemeMode::system << 0;
        QTest::addRow("light, Enter") << ThemeMode::light << 1;
        QTest::addRow("dark, click") << ThemeMode::dark << 2;
    }
    void menuOpensOnTheCurrentMode() {
        QFETCH(ThemeMode, themeMode);
        QFETCH(int, how);
        QVERIFY(showPage(themeMode));
        if (how == 2) {
            clickAt(view(), button());
            QTRY_VERIFY_WITH_TIMEOUT(menuOpened(), 20000);
        } else {
            QVERIFY(focusButtonByKeyboard());
            QVERIFY(openMenuWith(how == 0 ? Qt::Key_Space : Qt::Key_Return));
        }
        const QStringList names{u"systemEntry"_s, u"lightEntry"_s, u"darkEntry"_s,
                                u"clearCacheEntry"_s, u"aboutEntry"_s};
        const QStringList texts{u"Use system theme"_s, u"Light"_s, u"Dark"_s, u"Clear cache"_s,
                                u"About Tessaro!"_s};
        const QList<ThemeMode> modes{ThemeMode::system, ThemeMode::light, ThemeMode::dark};
        qreal lastY = -1;
        for (int i = 0; i < names.size(); ++i) {
            QQuickItem *item = entry(names[i]);
            QVERIFY2(item, qPrintable(names[i]));
            QCOMPARE(item->property("text").toString(), texts[i]);
            QCOMPARE(item->height(), 48.0);
            QVERIFY(item->isVisible());
            const qreal y = item->mapToScene({0, 0}).y();
            QVERIFY(y > lastY);
            lastY = y;
            const bool current = i < 3 && modes[i] == themeMode;
            QCOMPARE(item->property("checked").toBool(), current);
            QCOMPARE(item->property("highlighted").toBool(), current);
            QAccessibleInterface *accessible = accessibleOf(item);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::MenuItem);
            QCOMPARE(accessible->text(QAccessible::Name), texts[i]);
            QCOMPARE(bool(accessible->state().checkable), i < 3);
            QCOMPARE(bool(accessible->state().checked), current);
        }
        // The divider sits between the theme entries and "Clear cache".
        QQuickItem *divider = entry(u"divider"_s);
        QVERIFY(divider);
        const qreal dividerY = divider->mapToScene({0, 0}).y();
        QVERIFY(dividerY > entry(u"darkEntry"_s)->mapToScene({0, 0}).y());
        QVERIFY(dividerY < entry(u"clearCacheEntry"_s)->mapToScene({0, 0}).y());
        QVERIFY(entry(u"clearCacheEntry"_s)->isEnabled());
        QVERIFY(entry(u"aboutEntry"_s)->isEnabled());
        const QImage frame = grabFrame(view());
        QVERIFY(frame.save(rendersFolder() + u"/settings-menu-"_s +
                           QString::fromLatin1(QTest::currentDataTag()).section(u',', 0, 0) +
                           u".png"_s));
    }

    // Arrows move, Enter chooses, Escape closes; the focus always comes back to the button.
    void keyboardDrivesTheMenu() {
        QVERIFY(showPage(ThemeMode::dark));
        QSignalSpy clears(named(view(), u"header"_s), SIGNAL(clearCache()));
        QVERIFY(focusButtonByKeyboard());

        // Escape closes without choosing.
        QVERIFY(openMenuWith(Qt::Key_Space));
        QTest::keyClick(&view(), Qt::Key_Escape);
        QVERIFY(waitMenuGone());
        QVERIFY(button()->hasActiveFocus());
        QVERIFY(button()->property("visualFocus").toBool());
        QCOMPARE(page()->property("themeChoices").toInt(), 0);

        // Up from "Dark" to "Light", Enter chooses it.
        QVERIFY(openMenuWith(Qt::Key_Return));
        QVERIFY(entry(u"darkEntry"_s)->property("highlighted").toBool());
        QTest::keyClick(&view(), Qt::Key_Up);
        QTRY_VERIFY(entry(u"lightEntry"_s)->property("highlighted").toBool());
        QVERIFY(!entry(u"darkEntry"_s)->property("highlighted").toBool());
        QTest::keyClick(&view(), Qt::Key_Return);
        QVERIFY(waitMenuGone());
        QCOMPARE(page()->property("themeMode").toInt(), int(ThemeMode::light));
        QCOMPARE(page()->property("themeChoices").toInt(), 1);
        QVERIFY(button()->hasActiveFocus());
        QVERIFY(button()->property("visualFocus").toBool());
        QCOMPARE(button()->property("iconName").toString(), u"sun"_s);

        // Now "Light" is the highlighted start; down past the divider, "Use cookies from" and
        // "Language" to "Notify when clips finish", which Enter turns off, then (the menu opened
        // again) to "Clear cache".
        QVERIFY(openMenuWith(Qt::Key_Space));
        QVERIFY(entry(u"lightEntry"_s)->property("highlighted").toBool());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(&view(), Qt::Key_Down);
        QTRY_VERIFY(entry(u"notifyEntry"_s)->property("highlighted").toBool());
        QVERIFY(entry(u"notifyEntry"_s)->property("checked").toBool());
        QTest::keyClick(&view(), Qt::Key_Return);
        QTRY_VERIFY(!controller().desktop()->notifiesWhenClipsFinish());
        QVERIFY(waitMenuGone());
        QVERIFY(openMenuWith(Qt::Key_Space));
        QVERIFY(!entry(u"notifyEntry"_s)->property("checked").toBool());
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&view(), Qt::Key_Down);
        QTRY_VERIFY(entry(u"clearCacheEntry"_s)->property("highlighted").toBool());
        QTest::keyClick(&view(), Qt::Key_Return);
        QVERIFY(waitMenuGone());
        QCOMPARE(clears.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), clearedNotice, 30000);
        QVERIFY(button()->hasActiveFocus());

        // Down from "Light" six times reaches "About Tessaro!"; Escape closes the dialog.
        QVERIFY(openMenuWith(Qt::Key_Space));
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&view(), Qt::Key_Down);
        QTRY_VERIFY(entry(u"aboutEntry"_s)->property("highlighted").toBool());
        QTest::keyClick(&view(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialog()->property("opened").toBool(), 20000);
        QVERIFY(!menuShown());
        QTest::keyClick(&view(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->property("visible").toBool(), 20000);
        QVERIFY(button()->hasActiveFocus());
        QVERIFY(button()->property("visualFocus").toBool());
        QCOMPARE(page()->property("themeChoices").toInt(), 1);
        QCOMPARE(clears.size(), 1);
    }

    // "Use cookies from" opens the cookie menu in the settings menu's place: None checked at
    // first, then a browser chosen by keyboard, then a file through the file chooser; each choice
    // is the controller's, and the settings entry names it.
    void cookieMenuChoosesWhereCookiesComeFrom() {
        QVERIFY(showPage(ThemeMode::light));
        QVERIFY(focusButtonByKeyboard());
        QVERIFY(openMenuWith(Qt::Key_Space));
        QTest::keyClick(&view(), Qt::Key_Down);
        QTest::keyClick(&view(), Qt::Key_Down);
        QTRY_VERIFY(entry(u"cookiesEntry"_s)->property("highlighted").toBool());
        QCOMPARE(entry(u"cookiesEntry"_s)->property("text").toString(), u"Use cookies from"_s);
        QTest::keyClick(&view(), Qt::Key_Return);
        QVERIFY(waitMenuGone());
        QObject *cookieMenu = named(view(), u"cookieMenu"_s);
        QVERIFY(cookieMenu);
        QTRY_VERIFY_WITH_TIMEOUT(cookieMenu->property("opened").toBool(), 20000);
        QVERIFY(entry(u"noCookiesEntry"_s)->property("checked").toBool());
        QVERIFY(entry(u"noCookiesEntry"_s)->property("highlighted").toBool());

        // None, then every browser yt-dlp reads here (those found first), then the file.
        const QList<CookieBrowser> browsers = cookieBrowsers();
        QVERIFY(browsers.size() >= 7);
        QStringList expected{u"None"_s};
        for (const CookieBrowser &browser : browsers)
            expected << (browser.installed ? browser.label : browser.label + u" (not found)"_s);
        expected << u"Cookies file…"_s;
        QStringList shown;
        qreal lastY = -1;
        const int count = cookieMenu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(cookieMenu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                      Q_ARG(int, i));
            QVERIFY(item);
            const QString text = item->property("text").toString();
            if (text.isEmpty())
                continue; // the divider
            QVERIFY(item->mapToScene({0, 0}).y() > lastY);
            lastY = item->mapToScene({0, 0}).y();
            shown << text;
        }
        QCOMPARE(shown, expected);
        QVERIFY(grabFrame(view()).save(rendersFolder() + u"/cookie-menu-light.png"_s));

        // Down to the first browser, Enter chooses it.
        QTest::keyClick(&view(), Qt::Key_Down);
        const QString first = u"browserEntry_"_s + browsers.first().name;
        QTRY_VERIFY(entry(first)->property("highlighted").toBool());
        QTest::keyClick(&view(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!cookieMenu->property("visible").toBool(), 20000);
        QCOMPARE(controller().cookies()->choice(), u"browser:"_s + browsers.first().name);
        QTRY_VERIFY(button()->hasActiveFocus());
        QCOMPARE(entry(u"cookiesEntry"_s)->property("text").toString(),
                 u"Use cookies from: "_s + browsers.first().label);

        // It opens on the choice; "Cookies file…" asks the file chooser, whose file is chosen.
        QVERIFY(openMenuWith(Qt::Key_Space));
        clickAt(view(), entry(u"cookiesEntry"_s));
        QTRY_VERIFY_WITH_TIMEOUT(cookieMenu->property("opened").toBool(), 20000);
        QVERIFY(entry(first)->property("checked").toBool());
        QVERIFY(entry(first)->property("highlighted").toBool());
        QVERIFY(!entry(u"noCookiesEntry"_s)->property("checked").toBool());
        clickAt(view(), entry(u"cookiesFileEntry"_s));
        QObject *fileDialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((fileDialog = named(view(), u"cookieFileDialog"_s)) &&
                                     fileDialog->property("visible").toBool(),
                                 20000);
        const QString path = m_config.filePath(u"cookies.txt"_s);
        QFile cookiesFile(path);
        QVERIFY(cookiesFile.open(QIODevice::WriteOnly));
        cookiesFile.close();
        // The user's answer, as the platform's dialog gives it.
        QVERIFY(fileDialog->setProperty("selectedFile", QUrl::fromLocalFile(path)));
        QVERIFY(QMetaObject::invokeMethod(fileDialog, "accepted"));
        QVERIFY(QMetaObject::invokeMethod(fileDialog, "close"));
        QTRY_COMPARE(controller().cookies()->choice(), u"file:"_s + path);
        QCOMPARE(entry(u"cookiesEntry"_s)->property("text").toString(),
                 u"Use cookies from: cookies.txt"_s);
        // Remembered for the next start, and shown as the choice when the menu opens again.
        QTRY_COMPARE(preferenceStore::readAtOnce(CookieSetting::key).toString(), u"file:"_s + path);
        // (A click while the cookie menu still fades out would land in it.)
        QTRY_VERIFY_WITH_TIMEOUT(!cookieMenu->property("visible").toBool(), 20000);
        clickAt(view(), button());
        QTRY_VERIFY_WITH_TIMEOUT(menuOpened(), 20000);
        clickAt(view(), entry(u"cookiesEntry"_s));
        QTRY_VERIFY_WITH_TIMEOUT(cookieMenu->property("opened").toBool(), 20000);
        QVERIFY(entry(u"cookiesFileEntry"_s)->property("checked").toBool());
        QVERIFY(!entry(first)->property("checked").toBool());
    }

    // Choosing the mode that is already current changes no pixel of the page.
    void choosingTheCurrentDarkModeChangesNothing() {
        QVERIFY(showPage(ThemeMode::dark));
        QVERIFY(focusButtonByKeyboard());
        const QImage before = grabFrame(view());
        QVERIFY(!before.isNull());

        QVERIFY(openMenuWith(Qt::Key_Space));
        QVERIFY(entry(u"darkEntry"_s)->property("highlighted").toBool());
        QTest::keyClick(&view(), Qt::Key_Return);
        QVERIFY(waitMenuGone());
        QCOMPARE(page()->property("themeChoices").toInt(), 1);
        QVERIFY(!themeOf(*view().engine())->isTransitionRunning());

        const QImage after = grabFrame(view());
        QVERIFY(after.save(rendersFolder() + u"/header-dark-chosen-again.png"_s));
        QCOMPARE(after, before);
    }

    void clearCacheIsDisabledWhileAClipIsMade() {
        QVERIFY(showPage(ThemeMode::light));
        failAPrune(false);
        QVERIFY(!controller().canClearCache());
        QTRY_VERIFY(problemRow()->isVisible());
        QVERIFY(!retryButton()->isEnabled());
        QVERIFY(focusButtonByKeyboard());
        QVERIFY(openMenuWith(Qt::Key_Space));
        QVERIFY(!entry(u"clearCacheEntry"_s)->isEnabled());
        QVERIFY(entry(u"aboutEntry"_s)->isEnabled());
        const QImage greyed = grabFrame(view());
        QVERIFY(greyed.save(rendersFolder() + u"/settings-menu-busy.png"_s));
        // A click on the greyed entry does nothing and leaves the menu open.
        clickAt(view(), entry(u"clearCacheEntry"_s));
        QTest::qWait(100);
        QVERIFY(menuOpened());
        QCOMPARE(pipeline().count(u"clear"_s), 0);
        QTest::keyClick(&view(), Qt::Key_Escape);
        QVERIFY(waitMenuGone());

        // When the clip is done, both come back.
        pipeline().complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_VERIFY_WITH_TIMEOUT(retryButton()->isEnabled(), 30000);
        QVERIFY(openMenuWith(Qt::Key_Space));
        QVERIFY(entry(u"clearCacheEntry"_s)->isEnabled());
    }

    // A clear from the menu or from the row's retry: its notice, and the row gone or staying.
    void clearingShowsItsOutcome_data() {
        QTest::addColumn<bool>("fromRetry");
        QTest::addColumn<bool>("fails");
        QTest::addRow("menu, cleared") << false << false;
        QTest::addRow("menu, fails") << false << true;
        QTest::addRow("retry, cleared") << true << false;
        QTest::addRow("retry, fails") << true << true;
    }
    void clearingShowsItsOutcome() {
        QFETCH(bool, fromRetry);
        QFETCH(bool, fails);
        QVERIFY(showPage(ThemeMode::light));
        failAPrune(true);
        QTRY_VERIFY(problemRow()->isVisible());
        QQuickItem *message = namedItem(view(), u"cacheProblemMessage"_s);
        QCOMPARE(message->property("text").toString(), pruneFailed);
        QAccessibleInterface *accessible = accessibleOf(message);
        QCOMPARE(accessible->role(), QAccessible::AlertMessage);
        QCOMPARE(accessible->text(QAccessible::Name), pruneFailed);
        QVERIFY(retryButton()->isEnabled());
        QCOMPARE(accessibleOf(retryButton())->text(QAccessible::Name), u"Retry clearing cache"_s);
        QVERIFY(grabFrame(view()).save(rendersFolder() + u"/cache-problem-row.png"_s));

        if (fails) {
            pipeline().maintenanceFailure = std::make_exception_ptr(
                FileSystemFailure(u"Cannot delete"_s, u"/cache/sources"_s, u"Permission denied"_s));
        }
        if (fromRetry) {
            clickAt(view(), retryButton());
        } else {
            clickAt(view(), button());
            QTRY_VERIFY_WITH_TIMEOUT(menuOpened(), 20000);
            clickAt(view(), entry(u"clearCacheEntry"_s));
        }
        QTRY_VERIFY_WITH_TIMEOUT(noticeShown(), 30000);
        QCOMPARE(pipeline().count(u"clear"_s), 1);
        if (fails) {
            QCOMPARE(noticeText(), clearFailed);
            QVERIFY(problemRow()->isVisible());
            QCOMPARE(message->property("text").toString(), clearFailed);
            QCOMPARE(accessible->text(QAccessible::Name), clearFailed);
        } else {
            QCOMPARE(noticeText(), clearedNotice);
            QVERIFY(!problemRow()->isVisible());
            QCOMPARE(problemRow()->height(), 0.0);
        }
    }

    void aboutDialog() {
        QVERIFY(showPage(ThemeMode::light));
        clickAt(view(), button());
        QTRY_VERIFY_WITH_TIMEOUT(menuOpened(), 20000);
        clickAt(view(), entry(u"aboutEntry"_s));
        QTRY_VERIFY_WITH_TIMEOUT(dialog()->property("opened").toBool(), 20000);
        QCOMPARE(dialog()->property("modal").toBool(), true);

        // A dialog named by its title, with the close button focused.
        QQuickItem *closeButton = namedItem(view(), u"aboutCloseButton"_s);
        QVERIFY(closeButton);
        QVERIFY(closeButton->hasActiveFocus());
        QAccessibleInterface *box = nullptr;
        for (QAccessibleInterface *up = accessibleOf(closeButton); up; up = up->parent()) {
            if (up->role() == QAccessible::Dialog) {
                box = up;
                break;
            }
        }
        QVERIFY(box);
        QCOMPARE(box->text(QAccessible::Name), u"Tessaro! – Paste a Link. Grab Your Clip."_s);
        QStringList texts;
        const std::function<void(QAccessibleInterface *)> collect = [&](QAccessibleInterface *at) {
            if (at->role() == QAccessible::StaticText || at->role() == QAccessible::Heading)
                texts << at->text(QAccessible::Name);
            for (int i = 0; i < at->childCount(); ++i)
                collect(at->child(i));
        };
        collect(box);
        const QString all = texts.join(u'\n');
        QVERIFY2(texts.first() == u"Tessaro! – Paste a Link. Grab Your Clip."_s, qPrintable(all));
        for (const QString &part : {u"Qt 6"_s, u"QCoro"_s, u"FFmpeg"_s, u"FFprobe"_s, u"yt-dlp"_s,
                                    u"Deno"_s, u"MIT License"_s, u"The Unlicense"_s})
            QVERIFY2(all.contains(part), qPrintable(part));
        // No version and no legal line.
        QVERIFY(!all.contains(u"version"_s, Qt::CaseInsensitive));
        QVERIFY(!all.contains(u"0.5"_s));
        QVERIFY(!all.contains(u"©"_s));
        QVERIFY(grabFrame(view()).save(rendersFolder() + u"/about-dialog.png"_s));

        // Close closes it; the focus goes back to the settings button.
        QTest::keyClick(&view(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog()->property("visible").toBool(), 20000);
        QVERIFY(button()->hasActiveFocus());
        QVERIFY(!menuShown());
    }
};

QTEST_MAIN(TestBrandHeader)
#include "test_brand_header.moc"
