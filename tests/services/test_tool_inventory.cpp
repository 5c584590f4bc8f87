// The tools folder's versions: what each tool prints, yt-dlp's age against a fixed "today", and
// tools that are missing or do not work, read from the fake yt-dlp and the real ffmpeg/ffprobe.
#include "fake_tools.h"
#include "test_support.h"

#include "services/tools/tool_inventory.h"
#include "support/failures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Ages below are counted to this day: a release of 2025.07.21 is 147 days old (10 days left in
// July, 31, 30, 31, 30, then 15), one of 2025.12.01 is 14. Moving it changes those numbers.
const QDate today(2025, 12, 15);

// Drives the coroutine to its end and rethrows what it threw, so a failure surfaces in the calling
// test. A task that ends with neither value nor error gives an empty list, so callers check the
// list before they index into it.
QList<ToolStatus> checkAll(ToolInventory &inventory) {
    auto outcome = test::runTask(inventory.checkAll());
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return outcome.value.value_or(QList<ToolStatus>());
}

ToolStatus checkYtDlp(ToolInventory &inventory) {
    auto outcome = test::runTask(inventory.ytDlp());
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return outcome.value.value_or(ToolStatus());
}

// Removing the old file first means that a link at this path is replaced, not written through to
// its target. A file that was not there is no error, since the result of the removal is ignored.
bool writeScript(const QString &path, const QByteArray &script) {
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0)
        return false;
    // The file must be closed before it is run: that flushes the script to disk, and Linux refuses
    // to execute a file that is still open for writing.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What Debian's ffmpeg says its version is.
QString systemFfmpegVersion() {
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-version"_s});
    ffmpeg.waitForFinished();
    const QString line = QString::fromUtf8(ffmpeg.readAllStandardOutput()).section(u'\n', 0, 0);
    return line.section(u' ', 2, 2);
}

} // namespace

class TestToolInventory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionFromOutput_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("version"); // empty: none
        QTest::addRow("yt-dlp") << u"yt-dlp"_s << u"2025.11.12\n"_s << u"2025.11.12"_s;
        QTest::addRow("yt-dlp nightly")
            << u"yt-dlp"_s << u"2025.11.12.233006\n"_s << u"2025.11.12.233006"_s;
        // Blank output has to give no version at all, not an empty or whitespace one.
        QTest::addRow("yt-dlp silent") << u"yt-dlp"_s << u"  \n"_s << QString();
        QTest::addRow("yt-dlp talking")
            << u"yt-dlp"_s << u"Traceback (most recent call last):\n"_s << QString();
        // The whole word counts, with its distribution suffix, and the "12" of the compiler line
        // below must not be picked up.
        QTest::addRow("ffmpeg")
            << u"ffmpeg"_s
            << u"ffmpeg version 5.1.6-0+deb12u1 Copyright (c) 2000-2024 the FFmpeg developers\n"
               u"built with gcc 12\n"_s
            << u"5.1.6-0+deb12u1"_s;
        QTest::addRow("ffprobe") << u"ffprobe"_s
                                 << u"ffprobe version n7.1 Copyright (c) 2007-2024\n"_s
                                 << u"n7.1"_s;
        // Taking the third word blindly would return "entirely" here; the words before it have to
        // be the expected ones.
        QTest::addRow("ffmpeg's words from ffprobe")
            << u"ffprobe"_s << u"something else entirely\n"_s << QString();
        // Here the version is the second word, not the third, and the v8 and typescript versions
        // on the later lines are ignored.
        QTest::addRow("deno") << u"deno"_s
                              << u"deno 2.1.4 (stable, release, x86_64-pc-windows-msvc)\n"
                                 u"v8 13.0.245.12-rusty\ntypescript 5.6.2\n"_s
                              << u"2.1.4"_s;
    }
    void versionFromOutput() {
        QFETCH(QString, tool);
        QFETCH(QString, output);
        QFETCH(QString, version);
        // The namespace is spelled out because the slot of the same name hides the function inside
        // this class. A missing version is folded into an empty string to match the table.
        QCOMPARE(tessaro::versionFromOutput(tool, output).value_or(QString()), version);
    }

    // A yt-dlp more than 60 days old is old; a clock behind the release counts as day 0.
    void ytDlpAge_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age"); // -1: none
        QTest::addColumn<bool>("old");
        QTest::addRow("released today") << u"2025.11.12"_s << QDate(2025, 11, 12) << 0 << false;
        // 18 days to the end of November, 31 in December and 11 in January make 60, the last age
        // that is not yet old. The next row is one day later and tips over.
        QTest::addRow("60 days") << u"2025.11.12"_s << QDate(2026, 1, 11) << 60 << false;
        QTest::addRow("61 days") << u"2025.11.12"_s << QDate(2026, 1, 12) << 61 << true;
        // The fourth part of a nightly version is no part of the date, so this counts from 21 July
        // just as a plain release would.
        QTest::addRow("nightly") << u"2025.07.21.001122"_s << today << 147 << true;
        // The plain difference would be -11 days; it is raised to 0.
        QTest::addRow("clock behind") << u"2025.11.12"_s << QDate(2025, 11, 1) << 0 << false;
        // This has the shape of a version, but month 13 and day 40 make no date. Without a date
        // there is no age, and without an age the tool is not old.
        QTest::addRow("not a date") << u"2025.13.40"_s << today << -1 << false;
        QTest::addRow("not a version") << u"unknown"_s << today << -1 << false;
    }
    void ytDlpAge() {
        QFETCH(QString, version);
        QFETCH(QDate, today);
        // The status is filled in by hand, so no tool is run: the age comes from nothing but the
        // version text and the day passed in.
        ToolStatus status;
        status.name = u"yt-dlp"_s;
        status.state = ToolStatus::State::available;
        status.version = version;
        applyYtDlpAge(status, today);
        QFETCH(int, age);
        QCOMPARE(status.ageDays.value_or(-1), age);
        QTEST(status.isOld(), "old");
        // The hint has to appear exactly when the status is old, so both are compared with the
        // same column.
        QTEST(oldYtDlpHint(status).has_value(), "old");
    }

    void hintSaysHowOldAndHowToUpdate() {
        ToolStatus status;
        status.name = u"yt-dlp"_s;
        status.state = ToolStatus::State::available;
        status.version = u"2025.07.21"_s;
        applyYtDlpAge(status, today);
        QCOMPARE(oldYtDlpHint(status).value_or(QString()),
                 u"The yt-dlp in the tools folder is 147 days old (version 2025.07.21), and the "
                 u"video service often stops working with old releases. Update it with \"Update "
                 u"yt-dlp\" under \"About Tessaro!\" in the settings menu, or run tessaro-clip "
                 u"--update-yt-dlp."_s);
        QCOMPARE(toolStateText(status), u"2025.07.21, 147 days old"_s);
    }

    void readsEveryToolsVersion() {
        test::FakeTools fake;
        QVERIFY(fake.isValid());
        fake.setYtDlpVersion(u"2025.07.21"_s);
        // The clock is handed in as a function, which keeps the ages independent of the day the
        // test runs.
        ToolInventory inventory(fake.tools(), [] { return today; });
        const QList<ToolStatus> statuses = checkAll(inventory);

        QStringList names;
        for (const ToolStatus &status : statuses) {
            names.append(status.name);
            QVERIFY2(status.isAvailable(), qPrintable(status.name + u": "_s + status.problem));
            QCOMPARE(status.path, fake.tools().executable(status.name));
        }
        // This also catches an empty or short list, so the fixed positions used below exist and
        // belong to the expected tools.
        QCOMPARE(names, ToolInventory::toolNames());
        QCOMPARE(statuses[0].version, u"2025.07.21"_s);
        QCOMPARE(statuses[0].ageDays, std::optional<int>(147));
        QCOMPARE(statuses[0].releaseDate, std::optional<QDate>(QDate(2025, 7, 21)));
        // The real ffmpeg and ffprobe are expected to report the same version, so one reading of
        // the system's ffmpeg serves for both.
        QCOMPARE(statuses[1].version, systemFfmpegVersion());
        QCOMPARE(statuses[2].version, systemFfmpegVersion());
        QCOMPARE(statuses[3].version, u"2.1.4"_s);
        QCOMPARE(statuses[3].ageDays, std::nullopt); // only yt-dlp's version is a date
        QVERIFY(fake.callKinds().isEmpty());         // a version query is not a media call
    }

    // One tool that cannot answer is reported as such; the others are still read.
    void reportsAToolThatIsMissingOrBroken_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("script"); // empty: no file at all
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("stateText");
        QTest::addRow("missing") << u"deno"_s << QByteArray() << int(ToolStatus::State::missing)
                                 << u"missing"_s;
        // The reason shown joins the exit code with what the tool wrote to stderr.
        QTest::addRow("failing") << u"ffprobe"_s
                                 << QByteArray(
                                        "#!/bin/sh\necho 'cannot load libavformat' >&2\nexit 3\n")
                                 << int(ToolStatus::State::broken)
                                 << u"not working: exited with code 3: cannot load libavformat"_s;
        // Exit code 0 is not enough: a tool that prints no version counts as broken too.
        QTest::addRow("silent") << u"yt-dlp"_s << QByteArray("#!/bin/sh\nexit 0\n")
                                << int(ToolStatus::State::broken)
                                << u"not working: printed no version"_s;
        // The file exists and is executable, but its interpreter does not exist, so the start
        // itself fails. What follows the colon is the system's own wording, which is why the texts
        // are compared by their beginning.
        QTest::addRow("cannot start")
            << u"ffmpeg"_s << QByteArray("#!/nonexistent/interpreter\n")
            << int(ToolStatus::State::broken) << u"not working: cannot start: "_s;
    }
    void reportsAToolThatIsMissingOrBroken() {
        QFETCH(QString, tool);
        QFETCH(QByteArray, script);
        test::FakeTools fake;
        QVERIFY(fake.isValid());
        const QString path = fake.tools().executable(tool);
        // The removal must succeed, which proves that the tool was there before and that the row's
        // state comes from this test.
        QVERIFY(QFile::remove(path));
        if (!script.isEmpty())
            QVERIFY(writeScript(path, script));

        ToolInventory inventory(fake.tools(), [] { return today; });
        const QList<ToolStatus> statuses = checkAll(inventory);
        // Without this check an empty list would skip the loop and pass.
        QCOMPARE(statuses.size(), 4);
        for (const ToolStatus &status : statuses) {
            if (status.name != tool) {
                QVERIFY2(status.isAvailable(), qPrintable(status.name));
                continue;
            }
            QTEST(int(status.state), "state");
            QFETCH(QString, stateText);
            QVERIFY2(toolStateText(status).startsWith(stateText),
                     qPrintable(toolStateText(status)));
            QCOMPARE(status.version, QString());
            QCOMPARE(status.ageDays, std::nullopt);
        }
    }

    // yt-dlp is read again once its file changed (as an update replaces it), not before.
    void ytDlpIsReadAgainWhenItsFileChanges() {
        test::FakeTools fake;
        QVERIFY(fake.isValid());
        fake.setYtDlpVersion(u"2025.07.21"_s);
        ToolInventory inventory(fake.tools(), [] { return today; });
        QCOMPARE(checkYtDlp(inventory).version, u"2025.07.21"_s);

        // The same file: the remembered reading, with the age counted to today.
        QFile versionFile(fake.toolsDirectory() + u"/yt-dlp.version"_s);
        // This changes what the fake would print but leaves the yt-dlp file itself alone, so a
        // fresh reading would give 2025.12.01 and a remembered one still gives 2025.07.21.
        QVERIFY(versionFile.open(QIODevice::WriteOnly));
        versionFile.write("2025.12.01\n");
        versionFile.close();
        QCOMPARE(checkYtDlp(inventory).version, u"2025.07.21"_s);

        // The fake's own setter must leave a yt-dlp file that the inventory sees as changed, or
        // the next check would still return the old version.
        fake.setYtDlpVersion(u"2025.12.01"_s);
        const ToolStatus now = checkYtDlp(inventory);
        QCOMPARE(now.version, u"2025.12.01"_s);
        QCOMPARE(now.ageDays, std::optional<int>(14));
    }

    void disposeStopsTheReading() {
        test::FakeTools fake;
        QVERIFY(fake.isValid());
        // With exec the shell becomes the sleep, so killing the child ends the sleep as well and
        // leaves no grandchild behind.
        QVERIFY(writeScript(fake.tools().executable(u"yt-dlp"_s), "#!/bin/sh\nexec sleep 600\n"));
        ToolInventory inventory(fake.tools());
        QCoro::Task<ToolStatus> reading = inventory.check(u"yt-dlp"_s);
        // The timer fires inside the event loop that runTask turns, which gives the script 200 ms
        // to start before the stop.
        QTimer::singleShot(200, [&inventory] { inventory.dispose(); });
        auto outcome = test::runTask(std::move(reading));
        QVERIFY(outcome.finished);
        // Needed before the rethrow, which must not be given a null pointer.
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const StateFailure &failure) {
            QCOMPARE(failure.message(), u"Processing was stopped."_s);
        }
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestToolInventory)
#include "test_tool_inventory.moc"
