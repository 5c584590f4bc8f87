// The operating system's light/dark preference on Linux: the desktop portal on a private session
// bus served by a fake portal in this process, and the platform palette where the portal states
// no preference.
#include "theme/portal_color_scheme.h"
#include "theme/system_appearance.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

// Answers Read like the desktop portal's Settings interface.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Kept as the raw number the portal sends: the tests below expect 1 to be read as dark, 2 as
    // light, and 0 as no preference.
    uint scheme = 0;
    // Answers for the next Read calls, in order, before `scheme` applies again; -1: not found.
    QList<int> nextAnswers;

public Q_SLOTS:
    // An answer is taken from the queue before the namespace and key are checked, so a Read of
    // another setting uses one up too. With `nextAnswers` {7, 1} and `scheme` 0, three calls see
    // 7, 1 and 0.
    QDBusVariant Read(const QString &nameSpace, const QString &key) {
        const int answer = nextAnswers.isEmpty() ? int(scheme) : nextAnswers.takeFirst();
        if (answer < 0 || nameSpace != u"org.freedesktop.appearance"_s ||
            key != u"color-scheme"_s) {
            // Sending the error marks the call as answered, so the empty variant returned below
            // never reaches the caller. This works only while a D-Bus call is being handled.
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s,
                           u"Requested setting not found"_s);
            return {};
        }
        // Read wraps the value in one variant more than the change signal does.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(answer)))));
    }
};

// The tests share one daemon, one fake portal and two named connections, all set up by
// initTestCase. Portal and reader run in this process, so replies and signals arrive only while
// the event loop turns. That is why the tests wait or retry after creating a reader or announcing
// a change.
class TestSystemAppearance : public QObject {
    Q_OBJECT

    QProcess m_daemon;
    QString m_address;
    FakePortal m_portal;

    // Broadcasts a change as the portal would. The signal does not touch `m_portal`, so a later
    // Read still answers with the old `scheme`.
    void announce(const QString &nameSpace, const QString &key, uint scheme) {
        QDBusMessage signal =
            QDBusMessage::createSignal(u"/org/freedesktop/portal/desktop"_s,
                                       u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
        signal << nameSpace << key
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme)));
        QVERIFY(portalSide().send(signal));
    }
    // Looks up the connection opened in initTestCase by its name. Signals thus come from the
    // connection that owns the portal's service name.
    QDBusConnection portalSide() { return QDBusConnection(u"portal-side"_s); }
    // Connecting again under a name already in use returns the existing connection, so readers
    // made from this share one connection.
    QDBusConnection appSide() { return QDBusConnection::connectToBus(m_address, u"app-side"_s); }

private Q_SLOTS:
    void initTestCase() {
        // Without forking, the daemon stays the process that cleanupTestCase can kill. It prints
        // its address on standard output, where it is read below.
        m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!m_daemon.waitForStarted())
            QSKIP("dbus-daemon is not installed");
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // Everything in this process that asks for the session bus gets the private one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

        QDBusConnection portal = QDBusConnection::connectToBus(m_address, u"portal-side"_s);
        QVERIFY(portal.isConnected());
        // The object is registered before the service name, so nobody who finds the name can call
        // a path that is still empty.
        QVERIFY(portal.registerObject(u"/org/freedesktop/portal/desktop"_s, &m_portal,
                                      QDBusConnection::ExportAllSlots));
        QVERIFY(portal.registerService(u"org.freedesktop.portal.Desktop"_s));
    }
    void cleanupTestCase() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    // The palette belongs to the whole process and tests change it, so it is reset along with the
    // portal. The second colour is the window background: white makes this a light palette.
    void init() {
        m_portal.scheme = 0;
        m_portal.nextAnswers.clear();
        QGuiApplication::setPalette(QPalette(Qt::black, Qt::white));
    }

    void readsTheDesktopPreference_data() {
        QTest::addColumn<uint>("scheme");
        QTest::addColumn<bool>("dark");
        QTest::addRow("prefers dark") << 1u << true;
        QTest::addRow("prefers light") << 2u << false;
    }
    void readsTheDesktopPreference() {
        QFETCH(uint, scheme);
        QFETCH(bool, dark);
        m_portal.scheme = scheme;
        PortalColorScheme portal(appSide());
        // The spy can be attached after construction because the reply needs the event loop, which
        // first runs in wait().
        QSignalSpy changed(&portal, &PortalColorScheme::prefersDarkChanged);
        QVERIFY(changed.wait());
        QCOMPARE(portal.prefersDark(), std::optional<bool>(dark));
    }

    void noPreferenceOrNoSettingLeavesItOpen_data() {
        QTest::addColumn<int>("answer");
        QTest::addRow("no preference") << 0;
        QTest::addRow("unknown value") << 7;
        QTest::addRow("setting not found") << -1;
    }
    void noPreferenceOrNoSettingLeavesItOpen() {
        QFETCH(int, answer);
        // An open preference looks the same as a reply that has not come yet, so the second reader
        // serves as a marker. In the row with 7, `portal` gets 7 and `later` gets 1; once `later`
        // reports dark, the first answer has been handled too.
        m_portal.nextAnswers = {answer, 1};
        PortalColorScheme portal(appSide());
        // A second reader asked later is answered later on the same connection.
        PortalColorScheme later(appSide());
        QTRY_COMPARE(later.prefersDark(), std::optional<bool>(true));
        QCOMPARE(portal.prefersDark(), std::nullopt);
    }

    void withoutBusThereIsNoPreference() {
        PortalColorScheme portal(QDBusConnection(u"never-connected"_s));
        QCOMPARE(portal.prefersDark(), std::nullopt);
    }

    void followsChangesWhileRunning() {
        m_portal.scheme = 2;
        PortalColorScheme portal(appSide());
        // The first read must have landed before anything is announced, so that the next change
        // can only come from the signal.
        QTRY_COMPARE(portal.prefersDark(), std::optional<bool>(false));

        announce(u"org.freedesktop.appearance"_s, u"color-scheme"_s, 1);
        QTRY_COMPARE(portal.prefersDark(), std::optional<bool>(true));
        // Other settings are not ours; "no preference" hands the choice back.
        announce(u"org.gnome.desktop.interface"_s, u"color-scheme"_s, 2);
        announce(u"org.freedesktop.appearance"_s, u"accent-color"_s, 2);
        announce(u"org.freedesktop.appearance"_s, u"color-scheme"_s, 0);
        QTRY_COMPARE(portal.prefersDark(), std::nullopt);
    }

    void portalBeforePalette() {
        m_portal.scheme = 1;
        // No connection is passed in here; the fake portal is found through the session bus
        // address set in initTestCase.
        SystemAppearance appearance;
        QTRY_VERIFY(appearance.prefersDark());
        // A light palette does not outvote what the desktop states.
        QGuiApplication::setPalette(QPalette(Qt::black, Qt::white));
        QVERIFY(appearance.prefersDark());
        QSignalSpy changed(&appearance, &SystemAppearance::prefersDarkChanged);
        announce(u"org.freedesktop.appearance"_s, u"color-scheme"_s, 2);
        QVERIFY(changed.wait());
        QVERIFY(!appearance.prefersDark());
    }

    void paletteWithoutPreference() {
        m_portal.scheme = 0;
        SystemAppearance appearance;
        QVERIFY(!appearance.prefersDark());
        QSignalSpy changed(&appearance, &SystemAppearance::prefersDarkChanged);
        QGuiApplication::setPalette(QPalette(Qt::white, QColor(0x20, 0x20, 0x24)));
        // The count is read without running the event loop, so the change has to be signalled from
        // within setPalette, and exactly once.
        QCOMPARE(changed.size(), 1);
        QVERIFY(appearance.prefersDark());
        QVERIFY(paletteIsDark());
    }
};

} // namespace tessaro

QTEST_MAIN(tessaro::TestSystemAppearance)
#include "test_system_appearance.moc"
