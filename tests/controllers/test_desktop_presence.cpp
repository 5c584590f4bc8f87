// The queue's presence outside the window: which job endings notify and with what, what the
// taskbar entry is told, and the remembered "Notify when clips finish".
#include "controller_fakes.h"
#include "controllers/desktop_presence.h"
#include "services/system/preference_store.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// Records what the presence asks of the desktop.
class RecordingShell : public DesktopShell {
public:
    QStringList notifications; // "summary | body"
    QList<TaskbarState> taskbar;

    void notify(const QString &summary, const QString &body) override {
        notifications << summary + u" | "_s + body;
    }
    void showTaskbarState(const TaskbarState &state) override { taskbar << state; }
    void activate() { Q_EMIT notificationActivated(); }
};

} // namespace

class TestDesktopPresence : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private Q_SLOTS:
    void initTestCase() {
        // The preference store under a folder of the test's own.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCoreApplication::setOrganizationName(u"Morvane"_s);
        QCoreApplication::setApplicationName(u"TessaroPresenceTest"_s);
    }

    // One notification per saved or failed clip, only while the window is not active and the
    // user wants them; a stopped clip was the user's own doing.
    void whichEndingsNotify_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<QString>("notification"); // empty: none
        QTest::addRow("saved, window behind") << u"saved"_s << false << true << true
                                              << u"Clip saved: Ein Lied | aaaaaaaaaaa_0-10.mkv"_s;
        QTest::addRow("saved, no title yet") << u"saved"_s << false << true << false
                                             << u"Clip saved: aaaaaaaaaaa | aaaaaaaaaaa_0-10.mkv"_s;
        QTest::addRow("failed, window behind")
            << u"failed"_s << false << true << true
            << u"Clip failed: Ein Lied | Download failed: ERROR: unavailable"_s;
        QTest::addRow("saved, window active") << u"saved"_s << true << true << true << QString();
        QTest::addRow("failed, window active") << u"failed"_s << true << true << true << QString();
        QTest::addRow("saved, not wanted") << u"saved"_s << false << false << true << QString();
        QTest::addRow("stopped") << u"stopped"_s << false << true << true << QString();
    }
    void whichEndingsNotify() {
        QFETCH(QString, ending);
        QFETCH(bool, windowActive);
        QFETCH(bool, wanted);
        QFETCH(bool, titled);
        QFETCH(QString, notification);
        ControllerHarness h;
        RecordingShell shell;
        DesktopPresence presence(h.controller->queue(), &shell);
        presence.setWindowActive(windowActive);
        presence.setNotifyWhenClipsFinish(wanted);

        h.controller->add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        if (titled)
            h.pipeline->runs[0].onTitle(u"Ein Lied"_s);
        if (ending == u"saved"_s)
            h.pipeline->complete(0, u"/home/me/Clips/aaaaaaaaaaa_0-10.mkv"_s);
        else if (ending == u"failed"_s)
            h.pipeline->fail(
                0, ToolFailure(u"Download failed"_s, {}, u"ERROR: unavailable\nsecond line"_s));
        else
            h.controller->queue()->stopJob(u"1"_s);
        QTRY_VERIFY(isFinished(h.controller->jobs()[0]->status));
        QCOMPARE(shell.notifications,
                 notification.isEmpty() ? QStringList() : QStringList{notification});
    }

    void clickingANotificationAsksForTheWindow() {
        ControllerHarness h;
        RecordingShell shell;
        DesktopPresence presence(h.controller->queue(), &shell);
        QSignalSpy raise(&presence, &DesktopPresence::raiseRequested);
        shell.activate();
        QCOMPARE(raise.size(), 1);
    }

    // The running job's fraction in whole percent and the jobs left; nothing said twice, and the
    // entry cleared when the queue is done and when the program goes.
    void taskbarFollowsTheQueue() {
        ControllerHarness h;
        RecordingShell shell;
        auto presence = std::make_unique<DesktopPresence>(h.controller->queue(), &shell);
        const std::optional<double> none;
        h.controller->add(makeRequest(u"aaaaaaaaaaa"_s));
        h.controller->add(makeRequest(u"bbbbbbbbbbb"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        QCOMPARE(shell.taskbar.last(), (TaskbarState{true, none, 2}));
        const qsizetype before = shell.taskbar.size();
        h.pipeline->runs[0].onProgress(false, 0.503);
        h.pipeline->runs[0].onProgress(false, 0.504); // the same percent
        h.pipeline->runs[0].onProgress(true, 0.504);  // cutting now, the same percent
        QCOMPARE(shell.taskbar.mid(before), (QList<TaskbarState>{{true, 0.5, 2}}));
        h.pipeline->complete(0, u"/tmp/a.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        QCOMPARE(shell.taskbar.last(), (TaskbarState{true, none, 1}));
        h.pipeline->fail(1, StateFailure(u"broken"_s));
        QTRY_COMPARE(shell.taskbar.last(), (TaskbarState{false, none, 0}));

        h.controller->add(makeRequest(u"ccccccccccc"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 3);
        const qsizetype running = shell.taskbar.size();
        presence->dispose();
        QCOMPARE(shell.taskbar.mid(running), (QList<TaskbarState>{{false, none, 0}}));
        h.pipeline->runs[2].onProgress(false, 0.9);
        QCOMPARE(shell.taskbar.size(), running + 1);
    }

    // On by default; the choice is remembered for the next start.
    void theSettingIsRemembered() {
        // Earlier tests chose too: start from nothing stored.
        QVERIFY(
            test::runTask(preferenceStore::write(DesktopPresence::notifyKey, QVariant())).finished);
        ControllerHarness h;
        RecordingShell shell;
        {
            DesktopPresence first(h.controller->queue(), &shell);
            QVERIFY(first.notifiesWhenClipsFinish());
            QSignalSpy changed(&first, &DesktopPresence::notifyWhenClipsFinishChanged);
            first.setNotifyWhenClipsFinish(false);
            first.setNotifyWhenClipsFinish(true);
            first.setNotifyWhenClipsFinish(false);
            QCOMPARE(changed.size(), 3);
            // Written one after the other, the last choice last (and kept: no earlier write
            // lands after it).
            const auto stored = [] {
                return test::runTask(preferenceStore::read(DesktopPresence::notifyKey)).value;
            };
            QTRY_COMPARE(stored(), std::optional<QVariant>(QVariant(false)));
            QTest::qWait(300);
            QCOMPARE(stored(), std::optional<QVariant>(QVariant(false)));
        }
        DesktopPresence second(h.controller->queue(), &shell);
        QTRY_VERIFY(!second.notifiesWhenClipsFinish());
        second.setNotifyWhenClipsFinish(true);
        QTRY_COMPARE(test::runTask(preferenceStore::read(DesktopPresence::notifyKey)).value,
                     std::optional<QVariant>(QVariant(true)));
    }

    // A choice the store cannot keep holds for this run and is told, once; a later choice is
    // written again once the store can keep it.
    void aSettingTheStoreCannotKeepIsTold() {
        // A preferences file of its own (none that the earlier tests' stores have read), its place
        // taken by a folder: every write fails.
        QCoreApplication::setApplicationName(u"TessaroPresenceUnwritable"_s);
        const auto restoreName =
            qScopeGuard([] { QCoreApplication::setApplicationName(u"TessaroPresenceTest"_s); });
        const QString file = m_config.filePath(u"Morvane/TessaroPresenceUnwritable.conf"_s);
        QVERIFY(QDir().mkpath(file));
        ControllerHarness h;
        RecordingShell shell;
        DesktopPresence presence(h.controller->queue(), &shell);
        QSignalSpy notSaved(&presence, &DesktopPresence::settingNotSaved);
        presence.setNotifyWhenClipsFinish(false);
        // The write may already have ended when it is awaited, and the signal come within the
        // call above: not QSignalSpy::wait, which counts only what comes while it waits.
        QTRY_COMPARE_WITH_TIMEOUT(notSaved.size(), 1, 30000);
        QVERIFY2(notSaved.first().first().toString().startsWith(
                     u"The setting could not be remembered. "_s),
                 qPrintable(notSaved.first().first().toString()));
        QVERIFY(!presence.notifiesWhenClipsFinish());

        QVERIFY(QDir(file).removeRecursively());
        presence.setNotifyWhenClipsFinish(true);
        QTRY_COMPARE_WITH_TIMEOUT(
            test::runTask(preferenceStore::read(DesktopPresence::notifyKey)).value,
            std::optional<QVariant>(QVariant(true)), 30000);
        QCOMPARE(notSaved.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDesktopPresence)
#include "test_desktop_presence.moc"
