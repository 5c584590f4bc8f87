// Updating the tools folder's yt-dlp with its self-update, and the result in plain words, with
// the fake yt-dlp standing in for the release server.
#include "fake_tools.h"
#include "test_support.h"

#include "services/ytdlp/yt_dlp_updater.h"
#include "support/failures.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

using Outcome = YtDlpUpdate::Outcome;

// Turns a finished task back into ordinary control flow: a failure that ended the update is thrown
// again here, so an unexpected one fails the calling test instead of passing for a result. With a
// null `steps` the callback stays empty, which is how tests that do not look at the steps run the
// updater.
YtDlpUpdate runUpdate(YtDlpUpdater &updater, QStringList *steps = nullptr) {
    YtDlpUpdater::StepCallback onStep;
    if (steps)
        onStep = [steps](const QString &step) { steps->append(step); };
    auto outcome = test::runTask(updater.run(std::move(onStep)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    // A task that ended with neither a failure nor a value gives a default update, so the caller's
    // comparisons fail rather than an empty optional being read.
    return outcome.value.value_or(YtDlpUpdate());
}

// The rows built on this text and on the next one all exit with code 1, so the exit code cannot
// tell their outcomes apart; the wording has to.
const QString noNetwork =
    u"ERROR: Unable to obtain version info (<urlopen error [Errno -3] Temporary failure in name "
    u"resolution>); Please try again later or visit "
    u"https://github.com/yt-dlp/yt-dlp/releases/latest\n"_s;
const QString packageManager =
    u"ERROR: You installed yt-dlp with a package manager or setup.py; Use that to update\n"_s;

} // namespace

// QTest calls init() and cleanup() around each data row, not just each function, so no row sees
// the scenario, version or permissions of another. The tests steer the fake through files in its
// tools folder, then compare both the report and what is left on disk.
class TestYtDlpUpdater : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeTools> m_fake;

    // Messages name the folder with the platform's own separators, while toolsDirectory() joins
    // with '/', so the expected text has to be converted first.
    [[nodiscard]] QString folder() const {
        return QDir::toNativeSeparators(m_fake->toolsDirectory());
    }

private Q_SLOTS:
    void init() {
        m_fake = std::make_unique<test::FakeTools>();
        QVERIFY(m_fake->isValid());
        // Fixes the version that the expected messages start from. Without a version file
        // ytDlpVersion() would answer with today's date.
        m_fake->setYtDlpVersion(u"2025.07.21"_s);
    }
    void cleanup() {
        // Two tests take write permission away from the folder. It has to be given back before the
        // reset, because files cannot be deleted from a folder that cannot be written to. QTest
        // also calls cleanup() after a failed test, so this holds there too.
        QFile::setPermissions(m_fake->toolsDirectory(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_fake.reset();
    }

    // Each row pairs the fake's answer to the update with the report it must lead to and the
    // version that must remain. Only the first row changes the version; the failures and the
    // already current copy keep 2025.07.21.
    void reportsWhatCameOfIt_data() {
        QTest::addColumn<QJsonObject>("action");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message"); // %1: the tools folder
        QTest::addColumn<QString>("installedAfter");
        QTest::addRow("a newer release")
            << QJsonObject{{u"latest"_s, u"2025.11.12"_s}} << false << int(Outcome::updated)
            << u"yt-dlp was updated from 2025.07.21 to 2025.11.12."_s << u"2025.11.12"_s;
        QTest::addRow("already current")
            << QJsonObject{{u"latest"_s, u"2025.07.21"_s}} << false << int(Outcome::alreadyCurrent)
            << u"yt-dlp is already current (2025.07.21)."_s << u"2025.07.21"_s;
        // Offers the same release as the first row, so the folder's permissions alone make the
        // difference.
        QTest::addRow("read-only tools folder")
            << QJsonObject{{u"latest"_s, u"2025.11.12"_s}} << true << int(Outcome::noPermission)
            << u"yt-dlp could not be updated: there is no permission to write to the tools "
               u"folder %1."_s
            << u"2025.07.21"_s;
        QTest::addRow("no network")
            << QJsonObject{{u"exitCode"_s, 1}, {u"stderr"_s, noNetwork}} << false
            << int(Outcome::noNetwork)
            << u"yt-dlp could not be updated: the update server could not be reached. Check the "
               u"internet connection, then try again."_s
            << u"2025.07.21"_s;
        QTest::addRow("installed by a package manager")
            << QJsonObject{{u"exitCode"_s, 1}, {u"stderr"_s, packageManager}} << false
            << int(Outcome::managedElsewhere)
            << u"yt-dlp could not be updated here: this copy was installed by a package manager. "
               u"Update it with that package manager."_s
            << u"2025.07.21"_s;
        // The warning comes first on purpose of the comparison: the message must quote the ERROR
        // line alone, without the line before it or the newline after it.
        QTest::addRow("another reason")
            << QJsonObject{{u"exitCode"_s, 1},
                           {u"stderr"_s, u"WARNING: odd\nERROR: The requested tag does not "
                                         u"exist\n"_s}}
            << false << int(Outcome::failed)
            << u"yt-dlp could not be updated: ERROR: The requested tag does not exist"_s
            << u"2025.07.21"_s;
        // With nothing on stderr there is no line to quote, so the message falls back to the exit
        // code.
        QTest::addRow("silent failure")
            << QJsonObject{{u"exitCode"_s, 2}} << false << int(Outcome::failed)
            << u"yt-dlp could not be updated: yt-dlp exited with code 2."_s << u"2025.07.21"_s;
    }
    void reportsWhatCameOfIt() {
        QFETCH(QJsonObject, action);
        QFETCH(bool, readOnlyFolder);
        // The scenario is a file in the tools folder, so it has to be written before the folder
        // becomes read-only. Afterwards a failed write would show up only as a warning, and the
        // fake would run without its instructions.
        m_fake->setScenario({{u"update"_s, action}});
        if (readOnlyFolder) {
            QVERIFY(QFile::setPermissions(m_fake->toolsDirectory(),
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther));
        }
        YtDlpUpdater updater(m_fake->tools());
        const YtDlpUpdate update = runUpdate(updater);

        QTEST(int(update.outcome), "outcome");
        QFETCH(QString, message);
        // arg() prints a warning for a text without a place marker, so only the row that contains
        // %1 gets the folder filled in.
        QCOMPARE(update.message(), message.contains(u"%1"_s) ? message.arg(folder()) : message);
        QFETCH(int, outcome);
        // An already current yt-dlp counts as success although nothing was installed.
        QCOMPARE(update.succeeded(),
                 outcome == int(Outcome::updated) || outcome == int(Outcome::alreadyCurrent));
        QTEST(m_fake->ytDlpVersion(), "installedAfter");
    }

    // A second update while one runs cannot run the tool: that is a failure to report, not a stop
    // to keep quiet about.
    void aSecondUpdateWhileOneRunsFails() {
        // The delay of 60 seconds outlasts the wait of at most 20 seconds below, so the first
        // update is still running when the second one is tried.
        m_fake->setScenario(
            {{u"update"_s, QJsonObject{{u"latest"_s, u"2025.11.12"_s}, {u"delaySeconds"_s, 60}}}});
        YtDlpUpdater updater(m_fake->tools());
        QCoro::Task<YtDlpUpdate> first = updater.run({});
        // Waits for the fake's own log entry, which proves that the tool has started. Trying the
        // second update any earlier could let it win the race.
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->callKinds(), QStringList{u"update"_s}, 20000);

        const YtDlpUpdate second = runUpdate(updater);
        QCOMPARE(int(second.outcome), int(Outcome::failed));
        QCOMPARE(second.message(), u"yt-dlp could not be updated: A tool is already running."_s);

        updater.dispose();
        const auto stopped = test::runTask(std::move(first));
        // Has to come before the rethrow: std::rethrow_exception must not be given a null pointer.
        QVERIFY(stopped.error);
        // Only StoppedFailure is accepted as the end of a disposed update. Any other type leaves
        // the function and fails the test.
        try {
            std::rethrow_exception(stopped.error);
        } catch (const StoppedFailure &) {
        }
    }

    // Where the install's own copy cannot be replaced, the update goes to the user's tools
    // folder, which is used from then on; an update that does not happen leaves nothing there.
    void aSystemCopyIsUpdatedAsTheUsersOwn_data() {
        QTest::addColumn<QJsonObject>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("userCopyKept");
        QTest::addRow("updated") << QJsonObject{{u"latest"_s, u"2025.11.12"_s}}
                                 << u"yt-dlp was updated from 2025.07.21 to 2025.11.12."_s << true;
        QTest::addRow("no network")
            << QJsonObject{{u"exitCode"_s, 1}, {u"stderr"_s, noNetwork}}
            << u"yt-dlp could not be updated: the update server could not be reached. Check the "
               u"internet connection, then try again."_s
            << false;
    }
    void aSystemCopyIsUpdatedAsTheUsersOwn() {
        QFETCH(QJsonObject, action);
        // Comes before the loop that copies the scenario to the user's folder, and before the
        // install's folder loses its write permission.
        m_fake->setScenario({{u"update"_s, action}});
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString user = home.filePath(u"share/tools"_s);
        QVERIFY(QDir().mkpath(user));
        // The copy carries its version and finds its scenario, as the real one carries its
        // version inside it.
        for (const QString &name :
             {u"yt-dlp.version"_s, u"yt-dlp.scenario.json"_s, u"yt-dlp.source-dir"_s}) {
            const QString from = m_fake->toolsDirectory() + u'/' + name;
            if (QFileInfo::exists(from))
                QVERIFY(QFile::copy(from, user + u'/' + name));
        }
        // This is what rules out replacing the install's own copy and sends the update to `user`.
        QVERIFY(QFile::setPermissions(m_fake->toolsDirectory(),
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const BundledTools tools(m_fake->toolsDirectory(), user);
        YtDlpUpdater updater(tools);
        const YtDlpUpdate update = runUpdate(updater);
        QTEST(update.message(), "message");
        QFETCH(bool, userCopyKept);
        const QString userCopy = BundledTools::executableIn(user, u"yt-dlp"_s);
        QCOMPARE(QFileInfo::exists(userCopy), userCopyKept);
        // `tools` was built before the user's copy existed, so this also shows that the choice
        // between the two folders is made when asked, not once at construction.
        QCOMPARE(tools.executable(u"yt-dlp"_s),
                 userCopyKept ? userCopy : m_fake->tools().executable(u"yt-dlp"_s));
        // The install's own copy is as it was.
        QCOMPARE(m_fake->ytDlpVersion(), u"2025.07.21"_s);
    }

    void reportsItsSteps() {
        m_fake->setScenario({{u"update"_s, QJsonObject{{u"latest"_s, u"2025.11.12"_s}}}});
        YtDlpUpdater updater(m_fake->tools());
        // The callback keeps a pointer to this list, so it has to outlive the run; runUpdate()
        // returns only after the task has ended.
        QStringList steps;
        QCOMPARE(runUpdate(updater, &steps).outcome, Outcome::updated);
        QCOMPARE(steps,
                 (QStringList{u"Checking the installed yt-dlp…"_s, u"Looking for a newer yt-dlp…"_s,
                              u"Downloading yt-dlp 2025.11.12…"_s, u"Checking the new yt-dlp…"_s}));
        // The self-update of the standalone build, with no configuration file in the way.
        QCOMPARE(m_fake->calls(),
                 (QList<QStringList>{{u"--ignore-config"_s, u"--update-to"_s, u"stable"_s}}));
    }

    // Only the program goes; its version file stays behind. The outcome therefore has to come from
    // the absent program, not from the version beside it.
    void aMissingYtDlpIsNotRun() {
        QVERIFY(QFile::remove(m_fake->tools().executable(u"yt-dlp"_s)));
        YtDlpUpdater updater(m_fake->tools());
        const YtDlpUpdate update = runUpdate(updater);
        QCOMPARE(update.outcome, Outcome::missing);
        QCOMPARE(update.message(),
                 u"yt-dlp could not be updated: it is missing from the tools folder %1."_s.arg(
                     folder()));
    }

    // Hands the text straight to the classifier with no process involved, which covers wordings
    // that the fake does not print in the tests above.
    void classifiesYtDlpsReasons_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("outcome");
        QTest::addRow("cannot write the new file")
            << u"ERROR: Unable to write to C:\\Tools\\yt-dlp.exe.new; Try running as administrator"_s
            << int(Outcome::noPermission);
        QTest::addRow("permission denied")
            << u"PermissionError: [Errno 13] Permission denied: '/opt/tools/yt-dlp.exe'"_s
            << int(Outcome::noPermission);
        // Worded differently from `packageManager` above, yet it has to lead to the same outcome.
        QTest::addRow("pip") << u"ERROR: You installed yt-dlp with pip or using the wheel from "
                                u"PyPi; Use that to update"_s
                             << int(Outcome::managedElsewhere);
        // Both the opening words and the error number differ from `noNetwork`; what the two share
        // is the urlopen error.
        QTest::addRow("no route")
            << u"ERROR: Unable to fetch updates: <urlopen error [Errno 113] No route to host>"_s
            << int(Outcome::noNetwork);
        // Text that matches no known reason ends as a plain failure.
        QTest::addRow("other") << u"ERROR: Something unexpected"_s << int(Outcome::failed);
    }
    void classifiesYtDlpsReasons() {
        QFETCH(QString, output);
        QTEST(int(classifyUpdateFailure(output)), "outcome");
    }
};

} // namespace tessaro

// A QCoreApplication is enough here: it supplies the event loop for tasks and processes and needs
// no display.
QTEST_GUILESS_MAIN(tessaro::TestYtDlpUpdater)
#include "test_yt_dlp_updater.moc"
