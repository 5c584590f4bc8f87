/*
 * Checks how a child process is run and how its output is cut into lines and capped. Table tests
 * feed BoundedText and ToolResult directly; the others start real shells or the fake yt-dlp
 * through ToolProcess::run and let test::runTask turn the event loop until the task ends or a
 * guard time passes. Lines arrive through a callback while the result or the exception ends up in
 * the outcome. Shells that have to be killed print their pid first, so a test can ask the system
 * whether they are gone.
 */
#include "fake_tools.h"
#include "test_support.h"

#include "services/tools/tool_process.h"
#include "support/failures.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

const QString shell = u"/bin/sh"_s;

// A text whose every stretch is easy to tell from its neighbours, for checks of which tail was
// kept.
QString pattern(qsizetype size) {
    // The loop sets each character, so the uninitialized text is never read. The letters repeat
    // after 23, which does not divide the cap of 16384: the last 16384 of 20000 characters start
    // at index 3616 with "f", while the head starts with "a".
    QString text(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        text[i] = QChar(char16_t(u'a' + i % 23));
    return text;
}

// The last chunk may be shorter: 20000 characters in steps of 3000 give six full chunks and one of
// 2000.
QStringList chunked(const QString &text, qsizetype size) {
    QStringList chunks;
    for (qsizetype i = 0; i < text.size(); i += size)
        chunks << text.mid(i, size);
    return chunks;
}

// The same pattern printed by a child.
QString printPattern(int size) {
    // 97 is the code of "a", so the output equals pattern(size). It has no line break at the end,
    // and arg() fills in %1 while leaving "%c" and "% 23" alone.
    return u"awk 'BEGIN { for (i = 0; i < %1; i++) printf \"%c\", 97 + i % 23 }'"_s.arg(size);
}

struct Run {
    test::Outcome<ToolResult> outcome;
    QStringList lines;
};

// The callback writes into the local run, which works because the task is driven to its end before
// this returns. The 20000 is the guard in milliseconds, separate from the tool's own time limit.
Run runShell(ToolProcess &runner, const QString &script,
             std::optional<std::chrono::milliseconds> timeout = {}) {
    Run run;
    run.outcome = test::runTask(
        runner.run(
            shell, {u"-c"_s, script}, [&run](const QString &line) { run.lines << line; }, timeout),
        20000);
    return run;
}

// Rethrowing is the way to look inside an exception_ptr. No error and an error of another type
// both give nullopt, so a caller's check fails cleanly instead of an exception leaving the test.
template <typename F> std::optional<F> failureOf(const std::exception_ptr &error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const F &failure) {
        return failure;
    } catch (...) {
    }
    return std::nullopt;
}

// The placeholder cannot be mistaken for a real message, so a comparison shows at once that the
// failure was missing or of another type.
QString stateMessage(const std::exception_ptr &error) {
    const auto failure = failureOf<StateFailure>(error);
    return failure ? failure->message() : u"<no state failure>"_s;
}

// Signal 0 sends nothing and just asks whether the process is there. A killed child that has not
// been reaped still counts as there, so these checks also demand the reaping. Pids of 0 and below
// are excluded because kill() takes them as process groups.
bool processExists(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// The child's own pid, read from the first line it prints.
qint64 firstLinePid(const QStringList &lines) {
    // With no line, or one that is no number, this is 0, which processExists treats as no process.
    // A child killed before it could print therefore passes.
    return lines.isEmpty() ? 0 : lines.first().toLongLong();
}

} // namespace

class TestToolProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Lines come out at two moments: whileAdding holds those completed by a break, atFinish the
    // unfinished rest that finish() hands out. pending is that rest as it stands just before
    // finish().
    void boundedTextLines_data() {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QStringList>("whileAdding");
        QTest::addColumn<QStringList>("atFinish");
        QTest::addColumn<QString>("pending");

        // CR LF ends one line, and the empty piece between the two LF is dropped. The "c" has no
        // break, so it waits for the end.
        QTest::addRow("CR LF, LF LF, unterminated")
            << QStringList{u"a\r\nb\n\nc"_s} << QStringList{u"a"_s, u"b"_s} << QStringList{u"c"_s}
            << u"c"_s;
        // The same text as above, with CR and LF now in different chunks: the LF arriving alone
        // must not add an empty line.
        QTest::addRow("one character per chunk")
            << QStringList{u"a"_s, u"\r"_s, u"\n"_s, u"b"_s, u"\n"_s, u"\n"_s, u"c"_s}
            << QStringList{u"a"_s, u"b"_s} << QStringList{u"c"_s} << u"c"_s;
        // A lone CR ends a line as well, so progress that overwrites itself is reported step by
        // step.
        QTest::addRow("carriage-return progress")
            << QStringList{u"10%\r"_s, u"20%\r"_s} << QStringList{u"10%"_s, u"20%"_s}
            << QStringList{} << QString();
        QTest::addRow("line joined across chunks")
            << QStringList{u"clip-pro"_s, u"gress: 5"_s, u"0%\nnext"_s}
            << QStringList{u"clip-progress: 50%"_s} << QStringList{u"next"_s} << u"next"_s;
        QTest::addRow("only breaks")
            << QStringList{u"\r\n\n\r"_s, u"\n"_s} << QStringList{} << QStringList{} << QString();
        QTest::addRow("empty chunks") << QStringList{QString(), u"x"_s, QString()} << QStringList{}
                                      << QStringList{u"x"_s} << u"x"_s;
        // The first 3616 characters are dropped and the last 16384 kept.
        QTest::addRow("20000 characters, no break")
            << QStringList{pattern(20000)} << QStringList{}
            << QStringList{pattern(20000).right(16384)} << pattern(20000).right(16384);
        // The pending text has to be trimmed as it grows: it passes the cap with the sixth chunk,
        // at 18000, and again with the seventh.
        QTest::addRow("20000 characters, no break, small chunks")
            << chunked(pattern(20000), 3000) << QStringList{}
            << QStringList{pattern(20000).right(16384)} << pattern(20000).right(16384);
        // A long line reads the same whether the pipe delivered it at once or in pieces.
        QTest::addRow("20000-character line, one chunk")
            << QStringList{pattern(20000) + u"\nz"_s} << QStringList{pattern(20000).right(16384)}
            << QStringList{u"z"_s} << u"z"_s;
        // The first chunk is already 616 over the cap and the second brings 3000 more, so 3616 are
        // lost in all, as in one piece.
        QTest::addRow("20000-character line, two chunks")
            << QStringList{pattern(20000).left(17000), pattern(20000).mid(17000) + u"\n"_s}
            << QStringList{pattern(20000).right(16384)} << QStringList{} << QString();
        // Trimming begins above the cap, not at it.
        QTest::addRow("exactly the cap") << QStringList{pattern(16384)} << QStringList{}
                                         << QStringList{pattern(16384)} << pattern(16384);
    }
    void boundedTextLines() {
        QFETCH(QStringList, chunks);
        QFETCH(QStringList, whileAdding);
        QFETCH(QStringList, atFinish);
        QFETCH(QString, pending);
        QStringList lines;
        BoundedText text([&lines](const QString &line) { lines << line; });
        for (const QString &chunk : chunks)
            text.add(chunk);
        // Compared before finish(), which would otherwise hide whether a line came at its break or
        // at the end.
        QCOMPARE(lines, whileAdding);
        QCOMPARE(text.pending(), pending);
        text.finish();
        QCOMPARE(lines, whileAdding + atFinish);
        // The captured text is cut independently of the lines: it keeps the breaks and spans all
        // chunks.
        QCOMPARE(text.text(), chunks.join(QString()).right(BoundedText::cap));
    }

    void boundedTextCapturedTail_data() {
        QTest::addColumn<QList<int>>("chunkSizes");
        QTest::addRow("under the cap") << QList<int>{100, 200};
        QTest::addRow("exactly the cap") << QList<int>{16384};
        QTest::addRow("one over") << QList<int>{16385};
        // Neither chunk is over the cap alone; the second must push 3616 characters of the first
        // out.
        QTest::addRow("grows past the cap") << QList<int>{10000, 10000};
        // Round brackets matter: this is 300 chunks of 97, 29100 characters in all, where braces
        // would make a list of two numbers.
        QTest::addRow("many small chunks") << QList<int>(300, 97);
        QTest::addRow("one huge chunk") << QList<int>{70000};
    }
    void boundedTextCapturedTail() {
        QFETCH(QList<int>, chunkSizes);
        const QString all = pattern(std::accumulate(chunkSizes.begin(), chunkSizes.end(), 0));
        // Without a line callback only the tail is kept; nothing is held as pending.
        BoundedText text;
        qsizetype at = 0;
        for (const int size : chunkSizes) {
            text.add(all.mid(at, size));
            at += size;
        }
        text.finish();
        // The number is written out instead of BoundedText::cap, so a changed cap is noticed here.
        QCOMPARE(text.text(), all.right(16384));
        QVERIFY(text.pending().isEmpty());
    }

    void requireSuccess_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutText");
        QTest::addColumn<QString>("stderrText");
        QTest::addColumn<QString>("message"); // empty: passes

        // The exit code alone decides; text on stderr does not make a run fail.
        QTest::addRow("exit 0 with stderr") << 0 << u""_s << u"WARNING: x\n"_s << QString();
        // Streams with nothing but whitespace count as empty, so the message falls back to the
        // exit code.
        QTest::addRow("exit 2, blank streams")
            << 2 << u" \n"_s << u"\t\r\n"_s << u"Process exited with code 2."_s;
        // stderr comes before stdout, and the blanks around it are removed.
        QTest::addRow("stderr trimmed")
            << 1 << u"out"_s << u"  ERROR: boom\n"_s << u"ERROR: boom"_s;
        QTest::addRow("stdout when stderr is blank")
            << 1 << u"\n partial \n"_s << u"  "_s << u"partial"_s;
        QTest::addRow("negative code")
            << -1 << QString() << QString() << u"Process exited with code -1."_s;
    }
    void requireSuccess() {
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutText);
        QFETCH(QString, stderrText);
        QFETCH(QString, message);
        const ToolResult result{exitCode, stdoutText, stderrText};
        try {
            result.requireSuccess(u"Download failed"_s);
            // Reached when nothing was thrown, which is right just for rows without a message.
            QVERIFY2(message.isEmpty(), "should have failed");
        } catch (const ToolFailure &failure) {
            QCOMPARE(failure.message(), message);
            QCOMPARE(failure.label(), u"Download failed"_s);
            // This failure knows the label it was given but no command line, unlike the one for a
            // tool that cannot start.
            QVERIFY(failure.arguments().isEmpty());
        }
    }

    // What a real child prints reaches the lines and the captured text decoded, split and capped.
    void childOutput_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("stdoutText");
        QTest::addColumn<QString>("stderrText");

        // The doubled percent sign is for the shell's printf, and the doubled backslash leaves \r
        // for it to interpret.
        QTest::addRow("carriage-return progress")
            << u"printf '10%%\\r20%%\\r'"_s << QStringList{u"10%"_s, u"20%"_s} << u"10%\r20%\r"_s
            << QString();
        QTest::addRow("20000 characters")
            << printPattern(20000) << QStringList{pattern(20000).right(16384)}
            << pattern(20000).right(16384) << QString();
        // The break counts in the captured text but not in the line. Of 20001 characters the text
        // therefore starts at index 3617, while the line starts at 3616.
        QTest::addRow("20000-character line with its break")
            << printPattern(20000) + u"; echo"_s << QStringList{pattern(20000).right(16384)}
            << (pattern(20000) + u"\n"_s).right(16384) << QString();
        // Octal 377 and 300 are bytes that never occur in valid UTF-8. Each turns into one
        // replacement character, on stdout and on stderr alike.
        QTest::addRow("invalid bytes")
            << u"printf 'ok\\377x\\n'; printf 'e\\300\\n' >&2"_s << QStringList{u"ok\uFFFDx"_s}
            << u"ok\uFFFDx\n"_s << u"e\uFFFD\n"_s;
        // The euro sign is three bytes in UTF-8. The pause makes the first two arrive alone, so
        // the decoder has to hold them until the third comes.
        QTest::addRow("sequence split across chunks")
            << u"printf '\\342\\202'; sleep 0.2; printf '\\254 euro\\n'"_s
            << QStringList{u"\u20AC euro"_s} << u"\u20AC euro\n"_s << QString();
        // The byte after a sequence that a chunk cut short and that then proves malformed must
        // survive: here it is the line break.
        QTest::addRow("malformed sequence across chunks")
            << u"printf 'a\\342\\202'; sleep 0.2; printf '\\nb'"_s
            << QStringList{u"a\uFFFD\uFFFD"_s, u"b"_s} << u"a\uFFFD\uFFFD\nb"_s << QString();
        // No further byte arrives to settle the sequence, so the held bytes must be flushed when
        // the stream ends, one replacement character for each.
        QTest::addRow("sequence cut short by the end")
            << u"printf 'a\\342\\202'"_s << QStringList{u"a\uFFFD\uFFFD"_s} << u"a\uFFFD\uFFFD"_s
            << QString();
        // With stdin left open, cat would wait for input and the run would last until the guard.
        QTest::addRow("stdin is closed")
            << u"cat; echo after"_s << QStringList{u"after"_s} << u"after\n"_s << QString();
        // Neither pipe may block the child while it fills the other.
        QTest::addRow("both streams flooded")
            << u"head -c 1000000 /dev/zero | tr '\\0' e >&2; head -c 1000000 /dev/zero | tr '\\0' o"_s
            << QStringList{QString(16384, u'o')} << QString(16384, u'o') << QString(16384, u'e');
    }
    void childOutput() {
        QFETCH(QString, script);
        QFETCH(QStringList, lines);
        QFETCH(QString, stdoutText);
        QFETCH(QString, stderrText);
        ToolProcess runner;
        const Run run = runShell(runner, script);
        QVERIFY(run.outcome.value);
        QCOMPARE(run.lines, lines);
        QCOMPARE(run.outcome.value->stdoutText, stdoutText);
        QCOMPARE(run.outcome.value->stderrText, stderrText);
        QCOMPARE(run.outcome.value->exitCode, 0);
        QVERIFY(!runner.isRunning());
    }

    // Lines a and b arrive while the tool still runs (it waits for the test to see b), c at the
    // end; blank pieces never.
    void linesArriveWhileTheToolRuns() {
        QTemporaryDir dir;
        // The file does not exist yet; its appearance is the signal that lets the shell leave its
        // loop.
        const QString flag = dir.filePath(u"seen-b"_s);
        ToolProcess runner;
        QStringList lines;
        auto task = runner.run(
            shell,
            {u"-c"_s,
             u"printf 'a\\r\\nb\\n\\n'; while [ ! -e \"$1\" ]; do sleep 0.02; done; printf c"_s,
             u"sh"_s, flag},
            [&](const QString &line) {
                lines << line;
                // Opening the file for writing creates it. If lines were delivered at the exit
                // instead, the shell would wait for this file and never get there.
                if (line == u"b"_s)
                    QFile(flag).open(QIODevice::WriteOnly);
            });
        const auto outcome = test::runTask(std::move(task), 20000);
        QVERIFY(outcome.value);
        QCOMPARE(lines, QStringList({u"a"_s, u"b"_s, u"c"_s}));
        // The captured text keeps the breaks and the blank line that the callback never saw.
        QCOMPARE(outcome.value->stdoutText, u"a\r\nb\n\nc"_s);
    }

    void exitCodesReachTheCaller() {
        ToolProcess runner;
        // A nonzero exit code is not an error of run(): it still yields a result, and
        // requireSuccess turns it into a failure.
        Run run = runShell(runner, u"printf '  \\n'; printf ' \\t' >&2; exit 2"_s);
        QVERIFY(run.outcome.value);
        QCOMPARE(run.outcome.value->exitCode, 2);
        try {
            run.outcome.value->requireSuccess(u"Download failed"_s);
            QFAIL("exit code 2 passed");
        } catch (const ToolFailure &failure) {
            QCOMPARE(failure.message(), u"Process exited with code 2."_s);
            QCOMPARE(failure.label(), u"Download failed"_s);
        }
        // The same runner goes on: exit 0 with text on stderr still passes.
        run = runShell(runner, u"echo 'WARNING: noisy' >&2"_s);
        QVERIFY(run.outcome.value);
        run.outcome.value->requireSuccess(u"Download failed"_s);
        QCOMPARE(run.outcome.value->stderrText, u"WARNING: noisy\n"_s);
    }

    void secondRunWhileOneRuns() {
        ToolProcess runner;
        QStringList lines;
        auto first = runner.run(shell, {u"-c"_s, u"sleep 0.3; echo done"_s},
                                [&lines](const QString &line) { lines << line; });
        // The runner counts as busy from the call on, before the event loop has turned once.
        QVERIFY(runner.isRunning());
        // The refusal has to come well within the first child's 0.3 seconds, because the check
        // below still expects that child to be running.
        const auto second = test::runTask(runner.run(shell, {u"-c"_s, u"echo second"_s}), 5000);
        QCOMPARE(stateMessage(second.error), u"A tool is already running."_s);
        QVERIFY(runner.isRunning());
        const auto outcome = test::runTask(std::move(first), 20000);
        QVERIFY(outcome.value);
        QCOMPARE(lines, QStringList{u"done"_s});
        QVERIFY(!runner.isRunning());
    }

    void disposeDuringARun_data() {
        QTest::addColumn<bool>("whileStarting");
        QTest::addRow("while it prints") << false;
        QTest::addRow("while it starts") << true;
    }
    void disposeDuringARun() {
        QFETCH(bool, whileStarting);
        ToolProcess runner;
        QStringList lines;
        // exec keeps the process id, so the number printed by the shell is also that of the sleep
        // which must be killed.
        auto task =
            runner.run(shell, {u"-c"_s, u"echo $$; exec sleep 30"_s}, [&](const QString &line) {
                lines << line;
                // Here dispose() is called from inside the line callback, while the runner is
                // still handing out output.
                runner.dispose();
            });
        // No event has been processed since run() was called, so the stop meets a child that is
        // only just starting.
        if (whileStarting)
            runner.dispose();
        // The guard is shorter than the child's sleep: the run ends because the child was killed.
        const auto outcome = test::runTask(std::move(task), 20000);
        QVERIFY(outcome.finished);
        QCOMPARE(stateMessage(outcome.error), u"Processing was stopped."_s);
        QVERIFY(!processExists(firstLinePid(lines)));
        QVERIFY(runner.isStopped());
        QVERIFY(!runner.isRunning());

        // Later runs fail at once and start nothing.
        QTemporaryDir dir;
        const QString marker = dir.filePath(u"started"_s);
        auto later = runner.run(u"/usr/bin/touch"_s, {marker});
        // The task is finished without a turn of the event loop, so no process was waited for.
        QVERIFY(later.isReady());
        QCOMPARE(stateMessage(test::runTask(std::move(later)).error), u"Processing was stopped."_s);
        // touch would have created this file.
        QVERIFY(!QFile::exists(marker));
        runner.dispose(); // any number of times
    }

    void hangingToolTimesOut_data() {
        QTest::addColumn<bool>("fake");
        QTest::addRow("sleeping shell") << false;
        QTest::addRow("hanging yt-dlp") << true;
    }
    void hangingToolTimesOut() {
        QFETCH(bool, fake);
        test::FakeTools tools;
        // Set up for both rows, but it matters to the fake yt-dlp alone; the shell hangs through
        // its sleep.
        tools.setScenario(QJsonObject{{u"download"_s, QJsonObject{{u"hang"_s, true}}}});
        const QString executable = fake ? tools.tools().executable(u"yt-dlp"_s) : shell;
        const QStringList arguments = fake ? QStringList{u"--"_s, u"url"_s}
                                           : QStringList{u"-c"_s, u"echo $$; exec sleep 30"_s};
        ToolProcess runner;
        QStringList lines;
        const auto outcome = test::runTask(
            runner.run(
                executable, arguments, [&](const QString &line) { lines << line; }, 1s),
            20000);
        const auto failure = failureOf<TimeoutFailure>(outcome.error);
        QVERIFY(failure);
        QCOMPARE(failure->message(), executable + u" did not respond in time."_s);
        QCOMPARE(failure->duration(), std::chrono::microseconds(1s));
        // The fake yt-dlp prints no pid of its own, so this can be checked for the shell only.
        if (!fake)
            QVERIFY(!processExists(firstLinePid(lines)));
        // Idle again, timer cancelled: the next run starts at once and is not cut short.
        QVERIFY(!runner.isRunning());
        // This child runs for 1.2 seconds with no limit of its own, so a timer left over from the
        // 1 second limit would cut it short.
        const Run next = runShell(runner, u"sleep 1.2; echo fine"_s);
        QVERIFY(next.outcome.value);
        QCOMPARE(next.lines, QStringList{u"fine"_s});
    }

    // The time limit and a stop both land before the killed child is reaped: the stop wins.
    void stopWinsOverTimeOut() {
        test::FakeTools tools;
        tools.setScenario(QJsonObject{{u"download"_s, QJsonObject{{u"hang"_s, true}}}});
        ToolProcess runner;
        auto task = runner.run(tools.tools().executable(u"yt-dlp"_s), {u"--"_s, u"url"_s}, {},
                               std::chrono::milliseconds(300));
        // Set to the same 300 ms as the run's limit, so both are overdue once the 700 ms pause
        // below ends.
        QTimer::singleShot(300, [&runner] { runner.dispose(); });
        // Both timers fall due while the loop is held, so both fire in its next pass.
        QThread::msleep(700);
        const auto outcome = test::runTask(std::move(task), 20000);
        QCOMPARE(stateMessage(outcome.error), u"Processing was stopped."_s);
        QVERIFY(!failureOf<TimeoutFailure>(outcome.error));
    }

    void missingExecutableFailsAtOnce() {
        ToolProcess runner;
        const QString missing = u"/nonexistent/tools/yt-dlp.exe"_s;
        const QStringList arguments{u"--version"_s, u"two words"_s};
        // A short guard: a start failure must not wait for anything.
        const auto outcome = test::runTask(runner.run(missing, arguments, {}, 30s), 5000);
        QVERIFY(outcome.finished);
        const auto failure = failureOf<ToolFailure>(outcome.error);
        QVERIFY(failure);
        QCOMPARE(failure->label(), missing);
        // The failure carries the arguments as a list, so "two words" stays one argument.
        QCOMPARE(failure->arguments(), arguments);
        // The wording comes from the system and may differ, so it is enough that there is some.
        QVERIFY(!failure->message().isEmpty());
        QVERIFY(!runner.isRunning());
        // A failed start must leave the runner usable.
        QVERIFY(runShell(runner, u"true"_s).outcome.value);
    }

    // A throwing line callback cannot unwind through Qt; the run fails with it instead.
    void throwingCallbackEndsTheRun() {
        ToolProcess runner;
        QStringList lines;
        const auto outcome =
            test::runTask(runner.run(shell, {u"-c"_s, u"echo $$; exec sleep 30"_s},
                                     [&](const QString &line) {
                                         lines << line;
                                         throw FormatFailure(u"Unreadable progress."_s);
                                     }),
                          20000);
        const auto failure = failureOf<FormatFailure>(outcome.error);
        QVERIFY(failure);
        QCOMPARE(failure->message(), u"Unreadable progress."_s);
        // After the exception the callback is not called again.
        QCOMPARE(lines.size(), 1);
        QVERIFY(!processExists(firstLinePid(lines)));
        QVERIFY(!runner.isRunning());
        // The failed callback ends this run but not the runner: it is not the same as dispose(),
        // after which later runs are refused.
        QVERIFY(!runner.isStopped());
    }

    // The owner may go away while its tool runs: the child is killed and the suspended run ends
    // with the stop, touching nothing that is gone.
    void runnerDestroyedDuringARun() {
        auto runner = std::make_unique<ToolProcess>();
        QStringList lines;
        auto task = runner->run(shell, {u"-c"_s, u"echo $$; exec sleep 30"_s},
                                [&lines](const QString &line) { lines << line; });
        // The runner goes away from a timer, while the task is suspended and the child has had 200
        // ms to print its pid.
        QTimer::singleShot(200, [&runner] { runner.reset(); });
        const auto outcome = test::runTask(std::move(task), 20000);
        // Proves that the runner was gone by the time the task ended, so the stop came from its
        // destruction.
        QVERIFY(!runner);
        QCOMPARE(stateMessage(outcome.error), u"Processing was stopped."_s);
        QVERIFY(!processExists(firstLinePid(lines)));
    }
};

} // namespace tessaro

// QProcess and the timers need an event loop, which the core application made here provides
// without a display.
QTEST_GUILESS_MAIN(tessaro::TestToolProcess)
#include "test_tool_process.moc"
