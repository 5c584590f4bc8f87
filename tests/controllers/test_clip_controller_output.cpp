// The output folder: its default, the start-up restore, and saves in edit order through a fake
// store and through the real one (QSettings, under an isolated config folder).
#include "controller_fakes.h"
#include "test_support.h"

#include <QDir>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// Tests append a failure's description straight to this text, so its trailing space is part of the
// comparison: a StateFailure made from "first" must give "... to save it again. Bad state: first".
const QString restoreFailed =
    u"Could not restore the output folder. Choose or type a folder to save it again. "_s;
// The lead-in of a failed save. With the fake store the whole message is compared, while the
// real-store test checks this only as a prefix, because the rest depends on the platform.
const QString saveFailed =
    u"Could not remember the output folder. Your current folder is still usable. Check available "
    u"disk space and app configuration permissions, then retry saving. "_s;

// Opens the same store as the controller under test, so a test can clear it or look into it from
// outside. The organization and application names are read at each call and decide which file is
// opened, so main() has to set them before the first test runs.
QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

// A controller over the real store, with fakes for the rest.
std::unique_ptr<ClipController> controllerWithRealStore() {
    // No preference service is set here, which is what leaves the controller on the real store.
    // Both factories ignore the YtDlp they receive, so the tools folder does not have to exist.
    ClipController::Services services;
    services.tools = BundledTools(u"/nonexistent/tools"_s);
    services.makePipeline = [](std::shared_ptr<YtDlp>) { return std::make_unique<FakePipeline>(); };
    services.makeCatalog = [](std::shared_ptr<YtDlp>) { return std::make_unique<FakeCatalog>(); };
    return std::make_unique<ClipController>(std::move(services));
}

} // namespace

// Each test drives a ClipController and checks three things: the folder it shows, the error it
// shows, and how often it emits changed(). Fake-store tests settle loads and saves by hand to fix
// their order. Tests named realStore go through QSettings and depend on init() for an empty start.
class TestClipControllerOutput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no row sees a folder
    // that an earlier one saved.
    void init() {
        QSettings store = settings();
        store.clear();
        // Pushes the cleared state out to the file before the path is inspected below.
        store.sync();
        // realStoreFailureReachesTheUser() leaves a folder where the settings file belongs. Unless
        // it is removed, every later write to the real store would fail too.
        QFileInfo file(store.fileName());
        if (file.isDir())
            QDir(file.filePath()).removeRecursively();
    }

    void defaultOutputDirectory_data() {
        // A null QByteArray stands for a variable that is not set at all, which the test tells
        // apart with isNull().
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("expected");
        QTest::addRow("profile folder")
            << QByteArray("/home/ana") << u"/home/ana/Videos/YouTube Clips"_s;
        QTest::addRow("profile folder with a trailing separator")
            << QByteArray("/home/ana/") << u"/home/ana/Videos/YouTube Clips"_s;
#ifdef Q_OS_WIN
        QTest::addRow("no profile")
            << QByteArray() << QDir::currentPath() + u"/Videos/YouTube Clips"_s;
#else
        QTest::addRow("no profile: the home folder, not where the program started")
            << QByteArray() << QDir::homePath() + u"/Videos/YouTube Clips"_s;
#endif
    }
    void defaultOutputDirectory() {
        QFETCH(QByteArray, profile);
        QFETCH(QString, expected);
        // qgetenv() gives a null array for an unset variable, so the end of the test can tell
        // "unset it again" from "put the old value back".
        const QByteArray saved = qgetenv("USERPROFILE");
        // Started somewhere other than the home folder, as from a launcher or a project folder.
        const QString startedIn = QDir::currentPath();
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        // QVERIFY and QCOMPARE return from the function when they fail, and the guard goes back to
        // the old folder even then. It is declared after the temporary folder and so runs first:
        // the process has left that folder before it is deleted.
        const auto restoreCurrent = qScopeGuard([&startedIn] { QDir::setCurrent(startedIn); });
        if (profile.isNull())
            qunsetenv("USERPROFILE");
        else
            qputenv("USERPROFILE", profile);
        // Made only after the variable is in place, so the result is the same whether the
        // controller reads it when constructed or when asked.
        ControllerHarness h;
        QCOMPARE(h.controller->defaultOutputDirectory(), QDir::toNativeSeparators(expected));
        QCOMPARE(h.controller->outputDirectory(), h.controller->defaultOutputDirectory());
        if (saved.isNull())
            qunsetenv("USERPROFILE");
        else
            qputenv("USERPROFILE", saved);
    }

    void restore_data() {
        // The optional keeps two cases apart: nothing was ever stored, and an empty text was
        // stored. Both must lead to the default folder.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("keepsDefault");
        // The trailing space is deliberate: the folder has to come back exactly as stored, without
        // trimming.
        QTest::addRow("stored folder")
            << std::optional<QString>(u"/data/clips "_s) << false << false;
        QTest::addRow("stored empty") << std::optional<QString>(QString()) << false << true;
        QTest::addRow("nothing stored") << std::optional<QString>() << false << true;
        // A folder is stored here too, so ending up with the default can only come from the failed
        // load.
        QTest::addRow("unreadable store")
            << std::optional<QString>(u"/data/clips"_s) << true << true;
    }
    void restore() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, fails);
        QFETCH(bool, keepsDefault);
        ControllerHarness h;
        ClipController &c = *h.controller;
        // An earlier failed restore left an error that a good one clears.
        h.preferences->loadResult.reject(StateFailure(u"first"_s));
        QVERIFY(runTask(c.restoreOutputDirectory()).finished);
        QCOMPARE(c.outputDirectoryError(), restoreFailed + u"Bad state: first"_s);

        // The first result is already settled as failed, so the second restore needs a fresh one.
        h.preferences->loadResult = {};
        h.preferences->stored = stored;
        const FileSystemFailure failure(u"Could not read the preference store."_s,
                                        u"/cfg/Tessaro.conf"_s, u"Access denied."_s);
        if (fails)
            h.preferences->loadResult.reject(failure);
        else
            h.preferences->loadResult.resolve(true);
        QSignalSpy spy(&c, &ClipController::changed);
        QVERIFY(runTask(c.restoreOutputDirectory()).finished);
        // One restore announces itself once, whether it succeeds, finds nothing or fails.
        QCOMPARE(spy.size(), 1);
        // The stored value is dereferenced only in the row that expects it, so the row with
        // nothing stored never reads an empty optional.
        QCOMPARE(c.outputDirectory(), keepsDefault ? c.defaultOutputDirectory() : *stored);
        if (fails)
            QCOMPARE(c.outputDirectoryError(), restoreFailed + failure.description());
        else
            QCOMPARE(c.outputDirectoryError(), std::nullopt);
        QVERIFY(h.preferences->saves.isEmpty()); // a restored folder is not saved again
    }

    void editDuringRestoreWins() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        h.preferences->stored = u"/stored"_s;
        bool restored = false;
        // A coroutine lambda must not rely on captures, because this closure is gone at the end of
        // the statement while the coroutine is still suspended. The controller and the flag are
        // therefore passed as references to locals of the test. QCoro tasks start at once, so the
        // load is already pending when the edit below arrives.
        auto restoring = [](ClipController &controller, bool &done) -> QCoro::Task<void> {
            QCoro::Task<void> task = controller.restoreOutputDirectory();
            co_await std::move(task);
            done = true;
        }(c, restored);
        c.editOutputDirectory(u"/mine"_s);
        // Attached after the edit, so it counts only what the late restore would announce. A
        // restore whose result is dropped must stay silent.
        QSignalSpy spy(&c, &ClipController::changed);
        h.preferences->loadResult.resolve(true);
        QTRY_VERIFY(restored);
        QCOMPARE(c.outputDirectory(), u"/mine"_s);
        QCOMPARE(spy.size(), 0);
    }

    void quickEditsSaveInOrderAndOnlyTheLastReports_data() {
        QTest::addColumn<QList<bool>>("failures");
        QTest::addColumn<bool>("errorShown");
        // Errors of the first two saves are outdated by the time the third succeeds, so the user
        // never sees them.
        QTest::addRow("first two fail, third succeeds") << QList<bool>{true, true, false} << false;
        QTest::addRow("only the third fails") << QList<bool>{false, false, true} << true;
        QTest::addRow("all succeed") << QList<bool>{false, false, false} << false;
    }
    void quickEditsSaveInOrderAndOnlyTheLastReports() {
        QFETCH(QList<bool>, failures);
        QFETCH(bool, errorShown);
        ControllerHarness h;
        ClipController &c = *h.controller;
        QSignalSpy spy(&c, &ClipController::changed);
        // The three edits come without a return to the event loop, as with fast typing. Each still
        // gets its own save, and none is merged into a later one.
        c.editOutputDirectory(u"/a"_s);
        c.editOutputDirectory(u"/ab"_s);
        c.editOutputDirectory(u"/abc"_s);
        QCOMPARE(c.outputDirectory(), u"/abc"_s);
        QCOMPARE(spy.size(), 0); // an edit itself announces nothing
        const FileSystemFailure failure(u"Could not write the preference store."_s,
                                        u"/cfg/Tessaro.conf"_s, u"Access denied."_s);
        for (int i = 0; i < 3; ++i) {
            // One save at a time: the next begins only when this one has ended.
            QTRY_COMPARE(h.preferences->saves.size(), i + 1);
            // Gives the event loop time to start the next save too early. The count is then
            // compared again: with i = 0 it must still be 1, since "/ab" may not start before "/a"
            // is settled.
            QTest::qWait(5);
            QCOMPARE(h.preferences->saves.size(), i + 1);
            if (failures[i])
                h.preferences->saves[i].result.reject(failure);
            else
                h.preferences->saves[i].result.resolve(true);
        }
        QTRY_COMPARE(spy.size(), 1);
        // The wait above ends at the first signal, so a second one arriving a little later would
        // go unseen without this pause.
        QTest::qWait(10);
        QCOMPARE(spy.size(), 1);
        QStringList order;
        for (const auto &save : h.preferences->saves)
            order << save.folder;
        QCOMPARE(order, QStringList({u"/a"_s, u"/ab"_s, u"/abc"_s}));
        if (errorShown)
            QCOMPARE(c.outputDirectoryError(), saveFailed + failure.description());
        else
            QCOMPARE(c.outputDirectoryError(), std::nullopt);
    }

    void commitSavesTheDefaultWhenNothingWasEdited() {
        ControllerHarness h;
        h.controller->commitOutputDirectory();
        // Checked without waiting: the commit hands its save to the store before it returns.
        QCOMPARE(h.preferences->saves.size(), 1);
        QCOMPARE(h.preferences->saves[0].folder, h.controller->defaultOutputDirectory());
    }

    void afterDisposeSavesReachTheStoreButNothingReports_data() {
        QTest::addColumn<bool>("saveFails");
        QTest::addRow("saved") << false;
        QTest::addRow("save fails") << true;
    }

    void afterDisposeSavesReachTheStoreButNothingReports() {
        QFETCH(bool, saveFails);
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.editOutputDirectory(u"/last"_s);
        c.dispose();
        // dispose() drops every receiver of changed(): a spy made before could never count.
        QSignalSpy spy(&c, &ClipController::changed);
        // The edit made before dispose() and this commit together have put one save before the
        // store, and it carries "/last".
        c.commitOutputDirectory();
        QCOMPARE(h.preferences->saves.size(), 1);
        if (saveFails)
            h.preferences->saves[0].result.reject(StateFailure(u"disk full"_s));
        else
            h.preferences->saves[0].result.resolve(true);
        // The controller goes on in the same step as the store's save ends.
        QTRY_COMPARE_WITH_TIMEOUT(h.preferences->savesEnded, 1, 20000);
        // A failed save leaves the fake store as empty as it began. The controller shows no error
        // in that case either, since nothing is reported after dispose().
        QCOMPARE(h.preferences->stored,
                 saveFails ? std::nullopt : std::optional<QString>(u"/last"_s));
        QCOMPARE(c.outputDirectoryError(), std::nullopt);
        QCOMPARE(spy.size(), 0);
    }

    void realStoreClearingTheFolderRemovesTheKey() {
        auto c = controllerWithRealStore();
        QSignalSpy spy(c.get(), &ClipController::changed);
        c->editOutputDirectory(u"/srv/clips"_s);
        QTRY_COMPARE(spy.size(), 1); // a quick store may answer before the edit returns
        // A separate QSettings object reads the value back, so this checks the store and not the
        // controller's own memory of the folder.
        QCOMPARE(settings().value(OutputFolderPreferences::key).toString(), u"/srv/clips"_s);

        c->editOutputDirectory(QString());
        // The spy is not cleared in between, so 2 means that the second save has reported as well.
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(c->outputDirectoryError(), std::nullopt);
        QVERIFY(!settings().contains(OutputFolderPreferences::key));

        // The next start shows the default folder.
        auto next = controllerWithRealStore();
        QVERIFY(runTask(next->restoreOutputDirectory()).finished);
        QCOMPARE(next->outputDirectory(), next->defaultOutputDirectory());
        QCOMPARE(next->outputDirectoryError(), std::nullopt);
    }

    void realStoreRoundTrip() {
        OutputFolderPreferences preferences;
        // The outer optional says that the task produced a value, and the inner one says whether a
        // folder was stored. An empty store must give a present outer value with an empty inner
        // one, not a failure.
        QCOMPARE(runTask(preferences.load()).value,
                 std::optional<std::optional<QString>>(std::optional<QString>()));
        // Backslashes and letters outside ASCII need escaping in a settings file, so this path
        // shows that both directions agree.
        QVERIFY(runTask(preferences.save(u"C:\\Users\\Ana\\Clips ünï"_s)).finished);
        const Outcome<std::optional<QString>> loaded = runTask(preferences.load());
        QVERIFY(!loaded.error);
        QCOMPARE(*loaded.value, u"C:\\Users\\Ana\\Clips ünï"_s);
    }

    void realStoreFailureReachesTheUser() {
        // A folder where the store's file belongs makes every write fail.
        const QString file = settings().fileName();
        // mkpath() cannot create a folder where a file already stands, so whatever init() left
        // there goes first.
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file));
        auto c = controllerWithRealStore();
        QSignalSpy spy(c.get(), &ClipController::changed);
        c->editOutputDirectory(u"/srv/clips"_s);
        QTRY_COMPARE(spy.size(), 1);
        QVERIFY(c->outputDirectoryError().has_value());
        QVERIFY2(c->outputDirectoryError()->startsWith(saveFailed),
                 qPrintable(*c->outputDirectoryError()));
        // The message has to name the file, so the user knows which path to look at.
        QVERIFY(c->outputDirectoryError()->contains(file));
        QCOMPARE(c->outputDirectory(), u"/srv/clips"_s);
    }
};

// Written by hand instead of using a Qt Test macro, because the environment and the names must be
// set before any QSettings object exists. The temporary folder is declared first, so it is deleted
// last, after the test object and the application.
int main(int argc, char *argv[]) {
    // The store lives under the user's config folder: point it into a folder of this run.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(u"TessaroTests"_s);
    QCoreApplication::setApplicationName(u"test_clip_controller_output"_s);
    TestClipControllerOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clip_controller_output.moc"
