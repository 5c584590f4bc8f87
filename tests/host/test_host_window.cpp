// The desktop host on a real X display (xvfb): where and how the main window opens, that it
// stays hidden while its root item is being created, how it closes, and a root that fails.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

QString binaryDir() {
    return qEnvironmentVariable("TESSARO_BINARY_DIR");
}
QString dataFile(const QString &name) {
    return qEnvironmentVariable("TESSARO_SOURCE_DIR") + u"/tests/host/data/"_s + name;
}

QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The mapped (viewable) top-level window of a process, or an empty id.
QString visibleWindowOf(qint64 pid) {
    return run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)})
        .split(u'\n', Qt::SkipEmptyParts)
        .value(0);
}

// Waits for the process's window to be mapped; empty when it never is or the process ends first.
QString waitForVisibleWindow(QProcess &process, int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (process.state() == QProcess::Running && timer.elapsed() < timeoutMs) {
        const QString window = visibleWindowOf(process.processId());
        if (!window.isEmpty())
            return window;
        QTest::qWait(50);
    }
    return {};
}

// Asks the window to close the way a window manager's close button does.
bool requestClose(const QString &window) {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return false;
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char *>(&event));
    xcb_generic_error_t *error = xcb_request_check(connection, sent);
    free(error);
    xcb_disconnect(connection);
    return !error;
}

QProcessEnvironment hostEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    return environment;
}

} // namespace

class TestHostWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (the suite runs under xvfb-run)");
        if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            QSKIP("needs xdotool, xwininfo and xprop");
    }

    void opensAtItsPlaceAndSizeAndClosesWithZero() {
        QProcess host;
        host.setProcessEnvironment(hostEnvironment());
        host.start(binaryDir() + u"/bin/tessaro"_s, {});
        QVERIFY(host.waitForStarted());
        const QString window = waitForVisibleWindow(host);
        QVERIFY2(!window.isEmpty(), host.readAllStandardError().constData());

        const QString name = run(u"xprop"_s, {u"-id"_s, window, u"_NET_WM_NAME"_s});
        QVERIFY2(name.contains(u"\"Tessaro! – Paste a Link. Grab Your Clip.\""_s),
                 qPrintable(name));

        const QString info = run(u"xwininfo"_s, {u"-id"_s, window});
        QVERIFY2(info.contains(u"Width: 1200\n"_s) && info.contains(u"Height: 800\n"_s),
                 qPrintable(info));
        QVERIFY2(info.contains(u"Absolute upper-left X:  10\n"_s) &&
                     info.contains(u"Absolute upper-left Y:  10\n"_s),
                 qPrintable(info));
        QVERIFY2(info.contains(u"Map State: IsViewable"_s), qPrintable(info));

        const QString hints = run(u"xprop"_s, {u"-id"_s, window, u"WM_NORMAL_HINTS"_s});
        QVERIFY2(hints.contains(u"program specified minimum size: 800 by 600"_s),
                 qPrintable(hints));
        const QString state = run(u"xprop"_s, {u"-id"_s, window, u"_NET_WM_STATE"_s});
        QVERIFY2(!state.contains(u"HIDDEN"_s) && !state.contains(u"MAXIMIZED"_s),
                 qPrintable(state));

        QVERIFY(requestClose(window));
        QVERIFY(host.waitForFinished(15000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
    }

    void staysHiddenWhileTheRootIsCreated() {
        QProcess host;
        host.setProcessEnvironment(hostEnvironment());
        QElapsedTimer started;
        started.start();
        host.start(binaryDir() + u"/tests/bin/host_with_root"_s, {dataFile(u"slow_root.qml"_s)});
        QVERIFY(host.waitForStarted());

        // The root takes 1.5 s to create; no window may be seen before it exists.
        const QString window = waitForVisibleWindow(host);
        QVERIFY2(!window.isEmpty(), host.readAllStandardError().constData());
        QVERIFY2(started.elapsed() >= 1500, qPrintable(QString::number(started.elapsed())));

        // What shows is the root, drawn. Each try reads the pixel once and the verdict is that
        // reading: reading it again afterwards could catch the window between two frames.
        QString pixel;
        const bool drawn = QTest::qWaitFor(
            [&] {
                pixel = run(u"import"_s, {u"-window"_s, window, u"-crop"_s, u"1x1+600+400"_s,
                                          u"-depth"_s, u"8"_s, u"txt:-"_s});
                return pixel.contains(u"#2A6F97"_s);
            },
            10000);
        QVERIFY2(drawn, qPrintable(pixel));
        QVERIFY(requestClose(window));
        QVERIFY(host.waitForFinished(15000));
        QCOMPARE(host.exitCode(), 0);
    }

    void rootThatCannotBeCreated() {
        QProcess host;
        host.setProcessEnvironment(hostEnvironment());
        host.start(binaryDir() + u"/tests/bin/host_with_root"_s, {dataFile(u"broken_root.qml"_s)});
        QVERIFY(host.waitForFinished(30000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 1);
        const QString errors = QString::fromUtf8(host.readAllStandardError());
        QVERIFY2(errors.endsWith(u"Failed to create view controller.\n"_s), qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(TestHostWindow)
#include "test_host_window.moc"
