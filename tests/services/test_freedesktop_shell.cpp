// The freedesktop shell against fake services on a private session bus of the test's own: the
// notification server, the file manager and a watcher of the launcher entry signal see the calls
// with the right arguments; a click on a notification comes back; without a file manager the
// folder opens instead.
#include "controller_fakes.h"
#include "controllers/desktop_presence.h"
#include "services/system/freedesktop_shell.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

// A notification server that records what it is asked.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Holds the Notify arguments the tests compare; the replaced id and the timeout are dropped.
    struct Call {
        QString appName, appIcon, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QStringList capabilities{u"body"_s, u"actions"_s};
    QList<Call> calls;
    // Grows over the whole run, since init() does not reset it; a test that needs an id reads it
    // before it notifies.
    uint nextId = 7;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    // Qt derives the D-Bus signature from these parameter types, so changing one means a caller's
    // message no longer finds the slot. The return value travels back as the reply and is the id
    // that a later ActionInvoked names.
    uint Notify(const QString &appName, uint, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int) {
        calls.append({appName, appIcon, summary, body, actions, hints});
        return nextId++;
    }
};

// The object sits on the bus for the whole run, but its service name is taken only in the
// showInFolder row that wants a file manager.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &) { shown << uris; }
};

// Watches the launcher entry signal as the docks do.
class LauncherWatcher : public QObject {
    Q_OBJECT

public:
    QList<QPair<QString, QVariantMap>> updates;

public Q_SLOTS:
    // Connected by its signature as text in launcherEntrySignal, so a change of name or parameters
    // breaks only at run time.
    void update(const QString &app, const QVariantMap &properties) {
        updates.append({app, properties});
    }
};

// Stands in for the desktop's default programs.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // QDesktopServices calls this by the name "open", given as a string in showInFolder.
    void open(const QUrl &url) { urls << url; }
};

// Plays both sides of one private bus: the fakes answer on the "services" connection and each
// shell under test talks on "client", so every exchange passes through the daemon and needs the
// event loop to run before it can be checked.
class TestFreedesktopShell : public QObject {
    Q_OBJECT

    QProcess m_daemon;
    QString m_address;
    FakeNotifications m_notifications;
    FakeFileManager m_fileManager;

    // Looks up a connection by name rather than opening one, so it works only between connectToBus
    // in initTestCase and disconnectFromBus in cleanupTestCase.
    QDBusConnection services() { return QDBusConnection(u"services"_s); }
    QDBusConnection client() { return QDBusConnection(u"client"_s); }

    void invokeAction(uint id, const QString &key) {
        QDBusMessage signal =
            QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                       u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
        signal << id << key;
        QVERIFY(services().send(signal));
    }

private Q_SLOTS:
    void initTestCase() {
        // With --nofork the daemon stays this process's child, so kill() reaches it;
        // --print-address=1 writes the address to standard output, where it is read below.
        m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!m_daemon.waitForStarted(10000))
            QSKIP("dbus-daemon is not installed");
        // canReadLine comes first because waitForReadyRead reports only new data and would miss a
        // line that has already arrived.
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine() || m_daemon.waitForReadyRead(100), 10000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
        QVERIFY(QDBusConnection::connectToBus(m_address, u"services"_s).isConnected());
        QVERIFY(QDBusConnection::connectToBus(m_address, u"client"_s).isConnected());
        QVERIFY(services().registerObject(u"/org/freedesktop/Notifications"_s, &m_notifications,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(services().registerService(u"org.freedesktop.Notifications"_s));
        QVERIFY(services().registerObject(u"/org/freedesktop/FileManager1"_s, &m_fileManager,
                                          QDBusConnection::ExportAllSlots));
    }
    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(u"services"_s);
        QDBusConnection::disconnectFromBus(u"client"_s);
        m_daemon.kill();
        // Waits for the killed daemon to end, so that the QProcess is not destroyed while its
        // child still runs.
        m_daemon.waitForFinished();
    }
    // Runs before each data row too, so the counts in a test start at zero; capabilities and
    // nextId carry over.
    void init() {
        m_notifications.calls.clear();
        m_fileManager.shown.clear();
    }

    // Titles are text: where the server reads markup in the body, the body is escaped.
    void notificationsCarryTheirTexts_data() {
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("body");
        QTest::addRow("server without markup") << false << u"<b>Rock</b> & Roll.mkv"_s;
        QTest::addRow("server with markup") << true << u"&lt;b&gt;Rock&lt;/b&gt; &amp; Roll.mkv"_s;
    }
    void notificationsCarryTheirTexts() {
        QFETCH(bool, markup);
        QFETCH(QString, body);
        // Set afresh because the fake outlives the row; otherwise "body-markup" would stay for
        // whatever runs next.
        m_notifications.capabilities = {u"body"_s, u"actions"_s};
        if (markup)
            m_notifications.capabilities << u"body-markup"_s;
        FreedesktopShell shell(client());
        shell.notify(u"Clip saved: <b>Rock</b> & Roll"_s, u"<b>Rock</b> & Roll.mkv"_s);
        shell.notify(u"Clip failed: second"_s, u"Download failed: ERROR: unavailable"_s);
        QTRY_COMPARE(m_notifications.calls.size(), 2);
        const FakeNotifications::Call &call = m_notifications.calls.first();
        QCOMPARE(call.appName, u"Tessaro!"_s);
        QCOMPARE(call.appIcon, u"com.morvane.tessaro"_s);
        // The summary keeps its raw "<b>" and "&" in both rows; only the body depends on the
        // markup capability.
        QCOMPARE(call.summary, u"Clip saved: <b>Rock</b> & Roll"_s);
        QCOMPARE(call.body, body);
        // value(0) gives an empty string for an empty list, so a missing action fails the
        // comparison instead of reading out of range.
        QCOMPARE(call.actions.value(0), u"default"_s);
        QCOMPARE(call.hints.value(u"desktop-entry"_s).toString(), u"com.morvane.tessaro"_s);
        QCOMPARE(m_notifications.calls.last().summary, u"Clip failed: second"_s);
    }

    // A click on one of the program's notifications comes back; other programs' do not.
    void aClickOnANotificationComesBack() {
        FreedesktopShell shell(client());
        QSignalSpy activated(&shell, &DesktopShell::notificationActivated);
        // Read before notify, because Notify hands out the current value and then raises it: with
        // 7 here the notification gets 7 and nextId becomes 8.
        const uint id = m_notifications.nextId;
        shell.notify(u"Clip saved: x"_s, u"x.mkv"_s);
        QTRY_COMPARE(m_notifications.calls.size(), 1);
        QTest::qWait(50); // the id comes back in the reply
        // An unknown id, then the right id with another key, then the real click. They arrive in
        // the order sent, so exactly one activation means the first two were ignored.
        invokeAction(id + 100, u"default"_s);
        invokeAction(id, u"other"_s);
        invokeAction(id, u"default"_s);
        QTRY_COMPARE(activated.size(), 1);
        QTest::qWait(100);
        QCOMPARE(activated.size(), 1);
    }

    // Through the presence: nothing while the window is the active one.
    void nothingWhileTheWindowIsActive() {
        ControllerHarness h;
        FreedesktopShell shell(client());
        DesktopPresence presence(h.controller->queue(), &shell);
        presence.setWindowActive(true);
        h.controller->add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        h.pipeline->complete(0, u"/tmp/aaaaaaaaaaa_0-10.mkv"_s);
        // The first job must be finished before the window turns inactive, or its end could be
        // announced after all.
        QTRY_COMPARE(h.controller->jobs()[0]->status, ClipJobStatus::completed);
        presence.setWindowActive(false);
        h.controller->add(makeRequest(u"bbbbbbbbbbb"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        h.pipeline->complete(1, u"/tmp/bbbbbbbbbbb_0-10.mkv"_s);
        QTRY_COMPARE(m_notifications.calls.size(), 1);
        // Leaves time for a late second notification, which the first comparison alone would miss.
        QTest::qWait(100);
        QCOMPARE(m_notifications.calls.size(), 1);
        QCOMPARE(m_notifications.calls[0].summary, u"Clip saved: bbbbbbbbbbb"_s);
        QCOMPARE(m_notifications.calls[0].body, u"bbbbbbbbbbb_0-10.mkv"_s);
    }

    // The file manager is asked to show the file selected; without one, the folder opens.
    void showInFolder_data() {
        QTest::addColumn<bool>("fileManager");
        QTest::addRow("file manager on the bus") << true;
        QTest::addRow("no file manager") << false;
    }
    void showInFolder() {
        QFETCH(bool, fileManager);
        if (fileManager)
            QVERIFY(services().registerService(u"org.freedesktop.FileManager1"_s));
        // Runs on an early return from a failed check as well, so the name cannot leak into the
        // row without a file manager. There the name was never taken and the call has no effect.
        const auto unregister = qScopeGuard(
            [this] { services().unregisterService(u"org.freedesktop.FileManager1"_s); });
        OpenedUrls opened;
        QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
        // Declared after `opened`, so it runs first and the handler is gone before its receiver is
        // destroyed.
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"file"_s); });
        FreedesktopShell shell(client());
        // The space and the non-ASCII letters test the encoding: "ü" must reach the file manager
        // as its UTF-8 bytes, %C3%BC.
        const QString path = u"/home/me/My Clips/ünï 日本_0-10.mkv"_s;
        shell.showInFolder(path);
        if (fileManager) {
            QTRY_COMPARE(m_fileManager.shown.size(), 1);
            QCOMPARE(
                m_fileManager.shown[0],
                QStringList{
                    u"file:///home/me/My%20Clips/%C3%BCn%C3%AF%20%E6%97%A5%E6%9C%AC_0-10.mkv"_s});
            // The folder must not open in addition, so a wrong fallback gets time to show itself.
            QTest::qWait(100);
            QVERIFY(opened.urls.isEmpty());
        } else {
            QTRY_COMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(u"/home/me/My Clips"_s)});
            QVERIFY(m_fileManager.shown.isEmpty());
        }
    }

    void launcherEntrySignal() {
        LauncherWatcher watcher;
        // The empty service and path match any sender and any object, so only the interface and
        // signal name decide.
        QVERIFY(services().connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s,
                                   u"Update"_s, &watcher, SLOT(update(QString, QVariantMap))));
        FreedesktopShell shell(client());
        shell.showTaskbarState({true, 0.42, 3});
        shell.showTaskbarState({true, std::nullopt, 1});
        shell.showTaskbarState({});
        QTRY_COMPARE(watcher.updates.size(), 3);
        for (const auto &[app, properties] : std::as_const(watcher.updates))
            QCOMPARE(app, u"application://com.morvane.tessaro.desktop"_s);
        // A key absent from the signal gives an invalid QVariant, which fails the comparison with
        // the expected row.
        const auto row = [&](int i) {
            const QVariantMap &p = watcher.updates[i].second;
            return QVariantList{p.value(u"progress"_s), p.value(u"progress-visible"_s),
                                p.value(u"count"_s), p.value(u"count-visible"_s)};
        };
        QCOMPARE(row(0), (QVariantList{0.42, true, qint64(3), true}));
        // Without a fraction the progress is sent as 0.0 but stays visible; the default state
        // below turns both visible flags off and sends zeros.
        QCOMPARE(row(1), (QVariantList{0.0, true, qint64(1), true}));
        QCOMPARE(row(2), (QVariantList{0.0, false, qint64(0), false}));
    }
};

QTEST_MAIN(TestFreedesktopShell)
#include "test_freedesktop_shell.moc"
