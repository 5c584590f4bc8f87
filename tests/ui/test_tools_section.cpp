// The about dialog's "Tools" section in the real QML: the tools folder's versions as rows, the
// "Update yt-dlp" button pressed with the mouse and the keyboard, its progress and its result.
#include "app_main.h"
#include "controllers/clip_controller.h"
#include "controls/notices.h"
#include "fake_tools.h"
#include "qml_test_helpers.h"
#include "render_support.h"

#include <QDir>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// A fixed date keeps the ages in the rows constant: from 2025.07.21 it is 147 days, from
// 2025.11.12 it is 33.
const QDate today(2025, 12, 15);

// Walks the visual tree depth first, each item before its children. It follows childItems() rather
// than QObject children, so items created by repeaters are found as well.
void collect(QQuickItem *item, QList<QQuickItem *> &items) {
    items.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, items);
}

// "name: state text" of every tool row shown, top to bottom.
QStringList toolRows(QQuickItem *root) {
    QList<QQuickItem *> items;
    collect(root, items);
    QList<QQuickItem *> rows;
    for (QQuickItem *item : std::as_const(items)) {
        // A row is recognised by having a `stateText` property, whatever its type. isVisible() is
        // also false when an ancestor is hidden.
        if (item->property("stateText").isValid() && item->isVisible())
            rows.append(item);
    }
    // Tree order need not match the layout, so the rows are ordered by where their top edges lie
    // in the scene.
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({}).y() < b->mapToScene({}).y();
    });
    QStringList texts;
    for (QQuickItem *row : std::as_const(rows))
        texts.append(row->property("name").toString() + u": "_s +
                     row->property("stateText").toString());
    return texts;
}

} // namespace

class TestToolsSection : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeTools> m_fake;
    std::unique_ptr<ClipController> m_controller;
    std::unique_ptr<QQuickView> m_view;

    // Builds the controller on the fake tools and shows the section on its own in a window.
    // Returns null if the QML fails to load or the window is never exposed, so callers check it
    // first. The view owns the returned item, which is gone after cleanup.
    QQuickItem *showSection() {
        ClipController::Services services;
        services.tools = m_fake->tools();
        services.today = [] { return today; };
        m_controller = std::make_unique<ClipController>(std::move(services));
        m_view = std::make_unique<QQuickView>();
        initializeEngine(*m_view->engine());
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        // Initial properties are applied while the root item is being created, so they must be set
        // before the source.
        m_view->setInitialProperties(
            {{u"toolUpdates"_s, QVariant::fromValue(m_controller->tools())}});
        m_view->setSource(QUrl(u"qrc:/Tessaro/screens/workspace/header/ToolsSection.qml"_s));
        if (m_view->status() != QQuickView::Ready)
            return nullptr;
        m_view->resize(560, 420);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        return m_view->rootObject();
    }

private Q_SLOTS:
    void init() {
        m_fake = std::make_unique<test::FakeTools>();
        QVERIFY(m_fake->isValid());
        m_fake->setYtDlpVersion(u"2025.07.21"_s);
    }
    void cleanup() {
        // Torn down from user to used: the QML holds the controller's tools object, and the
        // controller works with the fake's tools.
        m_view.reset();
        m_controller.reset();
        m_fake.reset();
    }

    void listsTheToolsAndUpdatesYtDlp() {
        // The file has to go before showSection creates the controller, so that deno is missing
        // from the start.
        QFile::remove(m_fake->tools().executable(u"deno"_s));
        m_fake->setScenario({{u"update"_s, QJsonObject{{u"latest"_s, u"2025.11.12"_s}}}});
        QQuickItem *root = showSection();
        QVERIFY(root);
        QSignalSpy notices(Notices::of(*m_view->engine()), &Notices::posted);

        // value(0) gives an empty string while there are no rows yet, so the retry can begin
        // before the versions have been read.
        QTRY_COMPARE_WITH_TIMEOUT(toolRows(root).value(0), u"yt-dlp: 2025.07.21, 147 days old"_s,
                                  30000);
        QTRY_COMPARE_WITH_TIMEOUT(toolRows(root).value(3), u"deno: missing"_s, 30000);
        const QStringList rows = toolRows(root);
        QCOMPARE(rows.size(), 4);
        QVERIFY2(rows[1].startsWith(u"ffmpeg: "_s) && !rows[1].contains(u"missing"_s),
                 qPrintable(rows[1]));
        QVERIFY2(rows[2].startsWith(u"ffprobe: "_s), qPrintable(rows[2]));

        // With the mouse: updated from the old release to the new one.
        QQuickItem *button = test::findItem(root, u"updateYtDlpButton"_s);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, test::centreOf(button));
        QTRY_VERIFY_WITH_TIMEOUT(!notices.isEmpty(), 60000);
        const QString updated = u"yt-dlp was updated from 2025.07.21 to 2025.11.12."_s;
        // Taking the notice out empties the spy again, which lets the wait after the second press
        // notice a new one.
        QCOMPARE(notices.takeFirst().at(0).toString(), updated);
        QQuickItem *result = test::findItem(root, u"updateResult"_s);
        QVERIFY(result);
        QCOMPARE(result->property("text").toString(), updated);
        QVERIFY(result->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(toolRows(root).value(0), u"yt-dlp: 2025.11.12, 33 days old"_s,
                                  30000);

        // With the keyboard: nothing newer this time.
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 30000);
        // Space goes to the item with active focus, and a disabled button would ignore it, hence
        // the wait for the first update to finish.
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!notices.isEmpty(), 60000);
        // The scenario still offers 2025.11.12, which the first update has already installed, so
        // the same answer now means nothing newer.
        QCOMPARE(notices.takeFirst().at(0).toString(),
                 u"yt-dlp is already current (2025.11.12)."_s);
        // Two entries show that the second press ran the tool again instead of repeating the
        // earlier result.
        QCOMPARE(m_fake->callKinds(), (QStringList{u"update"_s, u"update"_s}));
    }

    void showsTheStepWhileUpdating() {
        // An update that does not end until the controller is disposed.
        m_fake->setScenario({{u"update"_s, QJsonObject{{u"exitCode"_s, 0}, {u"hang"_s, true}}}});
        QQuickItem *root = showSection();
        QVERIFY(root);
        // Here deno stays in place, so the last row shows a version. Waiting for it lets the list
        // fill before the button is pressed.
        QTRY_COMPARE_WITH_TIMEOUT(toolRows(root).value(3), u"deno: 2.1.4"_s, 30000);
        QQuickItem *button = test::findItem(root, u"updateYtDlpButton"_s);
        QVERIFY(button);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, test::centreOf(button));
        QQuickItem *step = test::findItem(root, u"updateStep"_s);
        QVERIFY(step);
        QTRY_COMPARE_WITH_TIMEOUT(step->property("text").toString(),
                                  u"Looking for a newer yt-dlp…"_s, 30000);
        QVERIFY(step->isVisible());
        // The button stays disabled for as long as the update runs, so a second one cannot be
        // started from it.
        QVERIFY(!button->isEnabled());

        const QImage frame = m_view->grabWindow();
        frame.save(test::rendersFolder() + u"/tools-section-updating.png"_s);

        m_controller->dispose(); // kills the hanging update
        // The end of the killed process is noticed through the event loop, so the flag is polled.
        // The controller itself lives on until cleanup, after the view that is bound to it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isYtDlpUpdating(), 30000);
    }
};

} // namespace tessaro

QTEST_MAIN(tessaro::TestToolsSection)
#include "test_tools_section.moc"
