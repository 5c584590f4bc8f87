// The control gallery and the application root rendered on a real display (xvfb), in light and
// dark: saved as PNGs under the build folder and checked for the page background and the crimson
// of a filled button.
#include "app_main.h"
#include "render_support.h"
#include "theme/app_theme.h"
#include "theme/theme_mode.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

AppTheme *themeOf(QQmlEngine &engine) {
    return engine.singletonInstance<AppTheme *>(qmlTypeId("Tessaro", 1, 0, "AppTheme"));
}

// Chooses a theme mode as the settings menu does.
bool changeThemeMode(QQuickView &view, ThemeMode mode) {
    return QMetaObject::invokeMethod(view.rootObject(), "changeThemeMode", Q_ARG(int, int(mode)));
}

QRgb pixelAt(const QImage &image, QPointF point) {
    return image.pixel(point.toPoint()) | 0xFF000000;
}

} // namespace

using test::grabFrame;
using test::rendersFolder;

class TestRenderings : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;

    QQuickView &newView() {
        m_view = std::make_unique<QQuickView>();
        initializeEngine(*m_view->engine());
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        return *m_view;
    }

    // Tools that answer as working ones do, so that the window shows as it does once its tools
    // are in place.
    QTemporaryDir m_tools;

    // Loads the application's root item as the host does, with `properties` besides.
    void showRoot(QQuickView &view, QVariantMap properties = {}) {
        properties.insert(createApplication(*view.engine(), BundledTools(m_tools.path())));
        view.setInitialProperties(properties);
        view.setSource(rootItemUrl());
    }

    bool showAndWait(QQuickView &view, QSize size) {
        view.resize(size);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_tools.isValid());
        for (const auto &[name, version] :
             {std::pair{"yt-dlp", "2026.12.01"}, std::pair{"ffmpeg", "ffmpeg version 5.1.6"},
              std::pair{"ffprobe", "ffprobe version 5.1.6"}, std::pair{"deno", "deno 2.1.0"}}) {
            QFile tool(m_tools.filePath(QString::fromLatin1(name) + u".exe"_s));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write(QByteArray("#!/bin/sh\necho '") + version + "'\n");
            tool.close();
            QVERIFY(tool.setPermissions(tool.permissions() | QFile::ExeOwner));
        }
        // The program's own identity: the workspace reads its remembered folder under it.
        applyApplicationIdentity();
        QSettings().clear();
        if (QGuiApplication::platformName() != u"xcb"_s)
            qWarning("Rendering without a real display; effects may be missing from the PNGs");
    }
    void cleanup() { m_view.reset(); }

    void gallery_data() {
        QTest::addColumn<bool>("dark");
        QTest::addRow("light") << false;
        QTest::addRow("dark") << true;
    }
    void gallery() {
        QFETCH(bool, dark);
        QQuickView &view = newView();
        // The gallery is a fixture of this test, not part of the shipped module.
        view.setSource(QUrl::fromLocalFile(qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                                           u"/tests/ui/data/ControlGallery.qml"_s));
        QCOMPARE(view.status(), QQuickView::Ready);
        AppTheme *theme = themeOf(*view.engine());
        QVERIFY(theme);
        theme->setDarkWithoutTransition(dark);
        QVERIFY(showAndWait(view, QSize(1000, 800)));
        view.requestActivate();
        // Let the tooltip and the notice finish fading in.
        QTest::qWait(400);

        const QImage frame = grabFrame(view);
        QVERIFY(!frame.isNull());
        const QString path =
            rendersFolder() + (dark ? u"/gallery-dark.png"_s : u"/gallery-light.png"_s);
        QVERIFY(frame.save(path));

        const ThemeData &expected = dark ? AppTheme::dark() : AppTheme::light();
        QCOMPARE(pixelAt(frame, {3, 3}), expected.pageBackground.rgba());
        const auto *button = view.rootObject()->findChild<QQuickItem *>(u"galleryFilledButton"_s);
        QVERIFY(button);
        // Inside the button's rounded box, left of its label.
        const QPointF inside = button->mapToScene({8, button->height() / 2});
        QCOMPARE(pixelAt(frame, inside * frame.devicePixelRatio()), expected.colors.primary.rgba());

        // The drop-down's menu, open.
        auto *dropDown = view.rootObject()->findChild<QQuickItem *>(u"galleryDropDown"_s);
        QVERIFY(dropDown);
        auto *menuPopup = dropDown->property("popup").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(menuPopup, "open"));
        // Opened once its entering transition has ended.
        QTRY_VERIFY(menuPopup->property("opened").toBool());
        const QImage menu = grabFrame(view);
        QVERIFY(menu.save(rendersFolder() +
                          (dark ? u"/gallery-menu-dark.png"_s : u"/gallery-menu-light.png"_s)));
        const QPointF belowField = dropDown->mapToScene({4, dropDown->height() + 12});
        QCOMPARE(pixelAt(menu, belowField * menu.devicePixelRatio()),
                 expected.colors.surfaceContainer.rgba());
    }

    void root_data() {
        QTest::addColumn<ThemeMode>("themeMode");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::addRow("light wide") << ThemeMode::light << false << QSize(1200, 800);
        QTest::addRow("dark wide") << ThemeMode::dark << true << QSize(1200, 800);
        QTest::addRow("light compact") << ThemeMode::light << false << QSize(700, 800);
        QTest::addRow("dark compact") << ThemeMode::dark << true << QSize(700, 800);
    }
    void root() {
        QFETCH(ThemeMode, themeMode);
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        QQuickView &view = newView();
        showRoot(view, {{u"themeMode"_s, int(themeMode)}});
        QCOMPARE(view.status(), QQuickView::Ready);
        QVERIFY(showAndWait(view, size));

        const QImage frame = grabFrame(view);
        QVERIFY(!frame.isNull());
        QVERIFY(frame.save(rendersFolder() + u"/root-"_s + (dark ? u"dark-"_s : u"light-"_s) +
                           QString::number(size.width()) + u"x"_s + QString::number(size.height()) +
                           u".png"_s));
        const ThemeData &expected = dark ? AppTheme::dark() : AppTheme::light();
        const qreal ratio = frame.devicePixelRatio();
        QCOMPARE(pixelAt(frame, QPointF(3, 3) * ratio), expected.pageBackground.rgba());
        // The form stands on its panel's surface, its create button in the crimson accent.
        const auto *panel = view.rootObject()->findChild<QQuickItem *>(u"formPanel"_s);
        QVERIFY(panel);
        QCOMPARE(pixelAt(frame, panel->mapToScene({panel->width() / 2, 8}) * ratio),
                 expected.colors.surface.rgba());
        const auto *button = view.rootObject()->findChild<QQuickItem *>(u"createButton"_s);
        QVERIFY(button);
        QCOMPARE(pixelAt(frame, button->mapToScene({8, button->height() / 2}) * ratio),
                 expected.colors.primary.rgba());
        // Side by side from 940 of content width, stacked below it.
        const auto *queue = view.rootObject()->findChild<QQuickItem *>(u"queuePanel"_s);
        QVERIFY(queue);
        const QPointF formAt = panel->mapToScene({0, 0});
        const QPointF queueAt = queue->mapToScene({0, 0});
        if (size.width() >= 940 + 64) {
            QCOMPARE(queueAt.y(), formAt.y());
            QCOMPARE(queueAt.x(), formAt.x() + panel->width() + 24);
        } else {
            QCOMPARE(queueAt.x(), formAt.x());
            QCOMPARE(queueAt.y(), formAt.y() + panel->height() + 24);
        }
    }

    void everyStartBeginsWithSystem() {
        QQuickView &view = newView();
        showRoot(view);
        QCOMPARE(view.rootObject()->property("themeMode").toInt(), int(ThemeMode::system));
        QVERIFY(changeThemeMode(view, ThemeMode::dark));
        QCOMPARE(view.rootObject()->property("themeMode").toInt(), int(ThemeMode::dark));
        // Nothing is written for the next start.
        QVERIFY(QSettings().allKeys().isEmpty());

        QQuickView second;
        initializeEngine(*second.engine());
        showRoot(second);
        QCOMPARE(second.rootObject()->property("themeMode").toInt(), int(ThemeMode::system));
    }

    void changingTheModeFadesTheTheme() {
        QQuickView &view = newView();
        showRoot(view, {{u"themeMode"_s, int(ThemeMode::light)}});
        QVERIFY(showAndWait(view, QSize(800, 600)));
        AppTheme *theme = themeOf(*view.engine());

        // Choosing the current mode again changes nothing.
        QVERIFY(changeThemeMode(view, ThemeMode::light));
        QVERIFY(!theme->isTransitionRunning());
        QCOMPARE(theme->colors(), AppTheme::light().colors);

        QVERIFY(changeThemeMode(view, ThemeMode::dark));
        QVERIFY(theme->isDark());
        QVERIFY(theme->isTransitionRunning());
        QTRY_VERIFY(!theme->isTransitionRunning());
        QCOMPARE(pixelAt(grabFrame(view), {3, 3}), AppTheme::dark().pageBackground.rgba());
    }

    void systemModeFollowsThePlatform() {
        // No desktop portal on the test's session bus: the platform palette decides.
        const QPalette original = QGuiApplication::palette();
        QQuickView &view = newView();
        showRoot(view);
        QVERIFY(showAndWait(view, QSize(800, 600)));
        AppTheme *theme = themeOf(*view.engine());
        QVERIFY(!theme->isDark());

        QGuiApplication::setPalette(QPalette(Qt::white, QColor(0x20, 0x20, 0x24)));
        QTRY_VERIFY(theme->isDark());
        QTRY_COMPARE(pixelAt(grabFrame(view), {3, 3}), AppTheme::dark().pageBackground.rgba());

        // A fixed mode no longer follows.
        QVERIFY(changeThemeMode(view, ThemeMode::light));
        QGuiApplication::setPalette(original);
        QGuiApplication::setPalette(QPalette(Qt::white, QColor(0x20, 0x20, 0x24)));
        QTRY_VERIFY(!theme->isTransitionRunning());
        QVERIFY(!theme->isDark());
        QGuiApplication::setPalette(original);
    }
};

} // namespace tessaro

QTEST_MAIN(tessaro::TestRenderings)
#include "test_renderings.moc"
