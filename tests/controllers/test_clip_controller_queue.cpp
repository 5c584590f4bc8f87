// The job queue and its drain loop, over a fake pipeline whose runs and prunes the test settles.
#include "controller_fakes.h"
#include "support/error_text.h"
#include "test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// Lists the status names in queue order, so that one comparison covers both the states and the
// positions of all jobs.
QStringList statuses(const ClipController &controller) {
    QStringList result;
    for (const ClipJobPtr &job : controller.jobs())
        result << name(job->status);
    return result;
}

} // namespace

// Each test adds jobs and then plays the pipeline's part: it completes or fails a run by its
// index, or calls the callbacks the run was given. Runs are numbered in starting order, so a
// retried job gets a new index. The fake's event list records prunes, clears, runs and stops in
// the order they came, and most order checks read it.
class TestClipControllerQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jobsGetIdsAndRunInOrderEachAfterAPrune() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        c.add(makeRequest(u"ccccccccccc"_s));
        // The list holds shared pointers to the live jobs, so their status can be followed through
        // it without asking the controller again.
        const QList<ClipJobPtr> jobs = c.jobs();
        QCOMPARE(jobs.size(), 3);
        QCOMPARE(jobs[0]->id, u"1"_s);
        QCOMPARE(jobs[1]->id, u"2"_s);
        QCOMPARE(jobs[2]->id, u"3"_s);

        for (int i = 0; i < 3; ++i) {
            QTRY_COMPARE(h.pipeline->runs.size(), i + 1);
            QTest::qWait(20); // nothing else starts while a job runs
            // In the first round exactly one run may exist, although two more jobs are already
            // queued.
            QCOMPARE(h.pipeline->runs.size(), i + 1);
            QCOMPARE(jobs[i]->status, ClipJobStatus::downloading);
            h.pipeline->complete(i, u"/tmp/clips/%1.mkv"_s.arg(i));
            QTRY_COMPARE(jobs[i]->status, ClipJobStatus::completed);
        }
        QTRY_VERIFY(!c.isDraining());
        // The start-up prune, then one prune right before each job.
        QCOMPARE(h.pipeline->events,
                 QStringList({u"prune"_s, u"prune"_s, u"run:aaaaaaaaaaa"_s, u"prune"_s,
                              u"run:bbbbbbbbbbb"_s, u"prune"_s, u"run:ccccccccccc"_s}));
        QCOMPARE(jobs[1]->outputPath, u"/tmp/clips/1.mkv"_s);
        // The test never reports progress, so the 1.0 comes from the completion itself.
        QCOMPARE(jobs[1]->progress, 1.0);
    }

    void jobAddedWhileAnotherRunsWaitsForIt() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        QTest::qWait(20);
        QCOMPARE(h.pipeline->runs.size(), 1);
        QCOMPARE(statuses(c), QStringList({u"downloading"_s, u"queued"_s}));
        h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        // Skips the start-up prune and the prune before the first job. What remains shows that the
        // second job gets its own prune, after the first run.
        QCOMPARE(h.pipeline->events.mid(2),
                 QStringList({u"run:aaaaaaaaaaa"_s, u"prune"_s, u"run:bbbbbbbbbbb"_s}));
    }

    void jobAddedDuringMaintenanceStartsWhenItEnds() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.initializeCache();
        QTRY_VERIFY(c.canClearCache());
        // Set only after the start-up prune has ended, so what is held is the clear and then the
        // job's own prune. Each needs its own settleMaintenance() call.
        h.pipeline->holdMaintenance = true;
        bool cleared = false;
        // The controller and the flag are parameters and not captures, because the closure is
        // destroyed at the end of this statement while the coroutine still waits for the clear.
        auto clearing = [](ClipController &controller, bool &out) -> QCoro::Task<void> {
            out = co_await controller.clearCache();
        }(c, cleared);
        // True without a turn of the event loop: clearCache() marks the maintenance as running
        // during the call itself, so the job added next already finds it busy.
        QVERIFY(c.isCacheMaintenanceRunning());
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        QTest::qWait(20);
        QVERIFY(h.pipeline->runs.isEmpty());
        h.pipeline->settleMaintenance();
        // Prune, clear, and now the prune for the waiting job. That one is held as well, so the
        // run still may not start.
        QTRY_COMPARE(h.pipeline->events.size(), 3);
        QVERIFY(h.pipeline->runs.isEmpty());
        h.pipeline->settleMaintenance();
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        QCOMPARE(h.pipeline->events,
                 QStringList({u"prune"_s, u"clear"_s, u"prune"_s, u"run:aaaaaaaaaaa"_s}));
        QTRY_VERIFY(cleared);
    }

    void jobAddedDuringStartUpPruneRunsAfterOneMorePrune() {
        ControllerHarness h;
        // Set on the harness and not on the pipeline, because the controller builds its pipeline
        // only on first use and there is none yet.
        h.holdMaintenance = true;
        ClipController &c = *h.controller;
        c.initializeCache();
        QVERIFY(c.isCacheMaintenanceRunning());
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        QTest::qWait(20);
        QCOMPARE(h.pipeline->events, QStringList({u"prune"_s}));
        h.pipeline->settleMaintenance();
        // The start-up prune does not count as the job's own: a second one follows, and the run
        // waits for that too.
        QTRY_COMPARE(h.pipeline->events.size(), 2);
        QVERIFY(h.pipeline->runs.isEmpty());
        h.pipeline->settleMaintenance();
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        QCOMPARE(h.pipeline->events, QStringList({u"prune"_s, u"prune"_s, u"run:aaaaaaaaaaa"_s}));
    }

    // The queue takes the first queued job in list order, not the one that has waited longest.
    // With a failed, b running and c waiting, a retry of a makes the order of runs a, b, a, c.
    void retriedJobRunsBeforeLaterQueuedJobs() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        c.add(makeRequest(u"ccccccccccc"_s));
        const QList<ClipJobPtr> jobs = c.jobs();
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        // Leaves a warning on the job, so the retry below has something to clear besides the
        // error.
        h.pipeline->runs[0].onWarning(u"old warning"_s);
        h.pipeline->fail(0, FormatFailure(u"End time exceeds the video duration (04:10)."_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 2); // b runs, c waits
        QCOMPARE(jobs[0]->status, ClipJobStatus::failed);

        QSignalSpy spy(&c, &ClipController::changed);
        c.retry(jobs[0]);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(jobs[0]->status, ClipJobStatus::queued);
        QCOMPARE(jobs[0]->error, std::nullopt);
        QCOMPARE(jobs[0]->warning, std::nullopt);
        QCOMPARE(jobs[0]->progress, std::nullopt);
        QCOMPARE(c.jobs(), jobs); // it keeps its place

        h.pipeline->complete(1, u"/tmp/clips/b.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 3);
        // Run 2 is the retried first job, although the third job was queued the whole time.
        QCOMPARE(h.pipeline->runs[2].request, jobs[0]->request);
        h.pipeline->complete(2, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 4);
        QCOMPARE(h.pipeline->runs[3].request, jobs[2]->request);
    }

    void retryIgnoresJobsThatAreNotFailed_data() {
        // An index into the queue, with -1 for a job that the controller has never seen.
        QTest::addColumn<int>("which");
        QTest::addRow("queued") << 1;
        QTest::addRow("running") << 0;
        QTest::addRow("not in the queue") << -1;
    }
    void retryIgnoresJobsThatAreNotFailed() {
        QFETCH(int, which);
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        ClipJobPtr job = which >= 0 ? c.jobs().at(which)
                                    : std::make_shared<ClipJob>(u"9"_s, makeRequest(u"x"_s));
        // The unknown job is marked as failed, so its absence from the queue is the only reason
        // left to ignore it.
        if (which < 0)
            job->status = ClipJobStatus::failed;
        QSignalSpy spy(&c, &ClipController::changed);
        c.retry(job);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(statuses(c), QStringList({u"downloading"_s, u"queued"_s}));
    }

    void remove_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("removed");
        QTest::addRow("queued") << u"queued"_s << true;
        QTest::addRow("running") << u"running"_s << false;
        QTest::addRow("completed") << u"completed"_s << true;
        QTest::addRow("failed") << u"failed"_s << true;
        QTest::addRow("not in the queue") << u"absent"_s << false;
    }
    // Brings four jobs into four different states and then removes one target. Only the running
    // job and the unknown one are refused, and a refusal emits nothing.
    void remove() {
        QFETCH(QString, which);
        QFETCH(bool, removed);
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s)); // completes
        c.add(makeRequest(u"bbbbbbbbbbb"_s)); // fails
        c.add(makeRequest(u"ccccccccccc"_s)); // runs
        c.add(makeRequest(u"ddddddddddd"_s)); // queued
        // Each wait lets the queue move on before the next run is settled, since run 1 does not
        // exist until run 0 has ended.
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        h.pipeline->fail(1, StateFailure(u"broken"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 3);
        const QList<ClipJobPtr> before = c.jobs();
        const QMap<QString, ClipJobPtr> jobs{
            {u"completed"_s, before[0]},
            {u"failed"_s, before[1]},
            {u"running"_s, before[2]},
            {u"queued"_s, before[3]},
            {u"absent"_s, std::make_shared<ClipJob>(u"9"_s, makeRequest(u"x"_s))},
        };
        const ClipJobPtr target = jobs.value(which);

        QSignalSpy spy(&c, &ClipController::changed);
        c.remove(target);
        QCOMPARE(spy.size(), removed ? 1 : 0);
        // Of the two refused targets only the running job is still in the list: the unknown one
        // was never there. For "running" the expression is !false && true, so the job must be
        // present.
        QCOMPARE(c.jobs().contains(target), !removed && which != u"absent"_s);
        QCOMPARE(c.jobs().size(), before.size() - (removed ? 1 : 0));

        // A removed queued job never runs.
        h.pipeline->complete(2, u"/tmp/clips/c.mkv"_s);
        // Two endings are possible once the third run completes. If the queued job was removed,
        // nothing is left and the loop ends. Otherwise that job starts as the fourth run and the
        // loop keeps draining.
        QTRY_VERIFY(!c.isDraining() || h.pipeline->runs.size() == 4);
        const bool queuedRan = h.pipeline->events.contains(u"run:ddddddddddd"_s);
        QCOMPARE(queuedRan, which != u"queued"_s);
    }

    // The user's Stop ends the running job as stopped (not failed) and the queue goes on; a
    // stopped job can be retried and removed like a failed one.
    void stoppedJobEndsStoppedAndTheNextRuns() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        JobQueue &queue = *c.queue();
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        const QList<ClipJobPtr> jobs = c.jobs();
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        // Gives the job a progress value, so the check below shows that stopping clears it.
        h.pipeline->runs[0].onProgress(true, 0.5);
        // Counts every way a job can end. By the last line it has seen three: the stop, the
        // failure and the completion after the retry.
        QSignalSpy finished(&queue, &JobQueue::jobFinished);

        queue.stopJob(u"2"_s); // queued: nothing to stop
        queue.stopJob(u"1"_s);
        QTRY_COMPARE(jobs[0]->status, ClipJobStatus::stopped);
        // Only one stop reached the pipeline, so the call for the queued job was dropped before it
        // got there.
        QCOMPARE(h.pipeline->count(u"stopRuns"_s), 1);
        QCOMPARE(jobs[0]->error, std::nullopt);
        QCOMPARE(jobs[0]->progress, std::nullopt);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<ClipJobPtr>(), jobs[0]);
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        QCOMPARE(jobs[1]->status, ClipJobStatus::downloading);
        // A stopped job counts as finished, even though no job has completed or failed so far.
        QVERIFY(queue.hasFinishedJobs());

        // A run that fails for its own reasons afterwards is a failure again.
        h.pipeline->fail(1, StateFailure(u"broken"_s));
        // The earlier stop belonged to the first run only. If it carried over, this failure would
        // be shown as a stop and its error would be lost.
        QTRY_COMPARE(jobs[1]->status, ClipJobStatus::failed);
        QCOMPARE(jobs[1]->error, u"Bad state: broken"_s);

        queue.retryJob(u"1"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 3);
        QCOMPARE(h.pipeline->runs[2].request, jobs[0]->request);
        h.pipeline->complete(2, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE(jobs[0]->status, ClipJobStatus::completed);
        QCOMPARE(h.pipeline->count(u"stopRuns"_s), 1);
        // Stopping what is no longer running does nothing.
        queue.stopJob(u"1"_s);
        // The job has completed by now, so the count stays at the one stop made earlier.
        QCOMPARE(h.pipeline->count(u"stopRuns"_s), 1);
        QCOMPARE(finished.size(), 3);
    }

    // A run that had already saved its clip when the stop came keeps it.
    void runThatEndsDespiteTheStopKeepsItsClip() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        c.queue()->stopJob(u"1"_s); // before the queue has seen the result
        // The result of the run decides the final status, not the request to stop it.
        QTRY_COMPARE(c.jobs()[0]->status, ClipJobStatus::completed);
        QCOMPARE(c.jobs()[0]->outputPath, u"/tmp/clips/a.mkv"_s);
    }

    // The title the run reports names the job, and stays through a retry.
    void titleFromTheRunNamesTheJob() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        const ClipJobPtr job = c.jobs()[0];
        QCOMPARE(job->title, std::nullopt);
        // Watches the list model and not the controller, because a view learns of the new title
        // through dataChanged.
        QSignalSpy changed(c.queue()->jobModel(), &QAbstractItemModel::dataChanged);
        h.pipeline->runs[0].onTitle(u"A <b>title</b>"_s);
        // The markup characters stay as they came, both in the job and in the model's role.
        QCOMPARE(job->title, u"A <b>title</b>"_s);
        QCOMPARE(changed.size(), 1);
        const QModelIndex row = c.queue()->jobModel()->index(0);
        QCOMPARE(row.data(ClipJobListModel::TitleRole).toString(), u"A <b>title</b>"_s);
        h.pipeline->fail(0, StateFailure(u"broken"_s));
        QTRY_COMPARE(job->status, ClipJobStatus::failed);
        c.retry(job);
        QCOMPARE(job->title, u"A <b>title</b>"_s);
    }

    void clearFinished() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        QSignalSpy spy(&c, &ClipController::changed);
        c.clearFinished();
        QCOMPARE(spy.size(), 1); // even when nothing was removed

        // Five jobs, of which the first completes, the second fails and the third is left running.
        // Clearing must then keep the third to fifth in their old order.
        for (const QString &id : {u"aaaaaaaaaaa"_s, u"bbbbbbbbbbb"_s, u"ccccccccccc"_s,
                                  u"ddddddddddd"_s, u"eeeeeeeeeee"_s})
            c.add(makeRequest(id));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        h.pipeline->fail(1, StateFailure(u"broken"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 3);
        const QList<ClipJobPtr> before = c.jobs();
        // Drops the signals from adding and running the jobs, so only the clear itself is counted.
        spy.clear();
        c.clearFinished();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(c.jobs(), QList<ClipJobPtr>({before[2], before[3], before[4]}));
        QCOMPARE(statuses(c), QStringList({u"downloading"_s, u"queued"_s, u"queued"_s}));
    }

    void jobsIsACopyOfTheQueue() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        const QList<ClipJobPtr> copy = c.jobs();
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        // A job added later does not appear in a list taken earlier, yet the list's elements are
        // still the queue's own jobs.
        QCOMPARE(copy.size(), 1);
        QTRY_COMPARE(copy[0]->status, ClipJobStatus::downloading); // the live job
    }

    void failureIsStoredAsOneLineAndTheNextJobRuns_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::addRow("download failed")
            << u"ERROR: unavailable"_s << u"Download failed: ERROR: unavailable"_s;
        // The ending is 16 characters long, so the whole text has exactly 20000.
        const QString longText = QString(u'x').repeated(20000 - 16) + u"... and the end."_s;
        // Only the last 16384 characters are kept, since the end of a tool's output usually tells
        // most. The prefix adds 17 characters, which makes 20017, so the first 3633 are cut and
        // the prefix goes with them.
        QTest::addRow("20000 characters")
            << longText << (u"Download failed: "_s + longText).right(16384);
    }
    void failureIsStoredAsOneLineAndTheNextJobRuns() {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        // Leaves a progress value behind, which the failure has to clear.
        h.pipeline->runs[0].onProgress(false, 0.5);
        h.pipeline->fail(0, ToolFailure(u"Download failed"_s, {u"--newline"_s}, message));
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        const ClipJobPtr failed = c.jobs().at(0);
        QCOMPARE(failed->status, ClipJobStatus::failed);
        // The tool's arguments are not part of the stored text: "--newline" does not appear in the
        // expected message.
        QCOMPARE(failed->error, expected);
        QCOMPARE(failed->error->size(), std::min<qsizetype>(expected.size(), 16384));
        QCOMPARE(failed->progress, std::nullopt);
        QCOMPARE(failed->outputPath, std::nullopt);
        QCOMPARE(c.jobs().at(1)->status, ClipJobStatus::downloading);
    }

    void warningsAreJoinedAndBounded() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        const ClipJobPtr job = c.jobs().at(0);
        QSignalSpy spy(&c, &ClipController::changed);
        h.pipeline->runs[0].onWarning(u"A"_s);
        h.pipeline->runs[0].onWarning(u"B"_s);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(job->warning, u"A\nB"_s);
        QCOMPARE(job->status, ClipJobStatus::downloading);

        // "A", "B" and their two line breaks take 4 characters, and 4 + 16380 is exactly 16384.
        // The text therefore just fills the limit and still begins with "A".
        const QString flood = QString(u'w').repeated(16380);
        h.pipeline->runs[0].onWarning(flood);
        QCOMPARE(job->warning->size(), 16384);
        QCOMPARE(*job->warning, (u"A\nB\n"_s + flood).right(16384));

        h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE(job->status, ClipJobStatus::completed);
        QCOMPARE(job->warning->size(), 16384); // a completed clip keeps its warnings
    }

    // The first argument picks the status, true for cutting and false for downloading, and the
    // second is the progress. An empty progress replaces the earlier number instead of keeping it.
    void progressMovesTheJobBetweenDownloadingAndCutting() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        const ClipJobPtr job = c.jobs().at(0);
        // A reference into the fake's list of runs. It stays valid because no second job is added,
        // so the list does not grow.
        const auto &progress = h.pipeline->runs[0].onProgress;
        QSignalSpy spy(&c, &ClipController::changed);
        progress(false, 0.425);
        QCOMPARE(job->status, ClipJobStatus::downloading);
        QCOMPARE(job->progress, 0.425);
        progress(true, 0.0);
        QCOMPARE(job->status, ClipJobStatus::cutting);
        QCOMPARE(job->progress, 0.0);
        progress(true, std::nullopt);
        QCOMPARE(job->progress, std::nullopt);
        progress(false, std::nullopt); // back, as a retry without subtitles does
        QCOMPARE(job->status, ClipJobStatus::downloading);
        // One signal for each call, including the third, where the status stays the same and only
        // the progress goes away.
        QCOMPARE(spy.size(), 4);
    }

    void nothingChangesOrNotifiesAfterDispose() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s)); // completes
        c.add(makeRequest(u"bbbbbbbbbbb"_s)); // fails
        c.add(makeRequest(u"ccccccccccc"_s)); // cutting when disposed
        c.add(makeRequest(u"ddddddddddd"_s)); // queued
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        h.pipeline->fail(1, StateFailure(u"broken"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 3);
        // Copied so that they can be called after dispose(), as a run that is still winding down
        // would do.
        const auto onProgress = h.pipeline->runs[2].onProgress;
        const auto onWarning = h.pipeline->runs[2].onWarning;
        onProgress(true, 0.3);
        const QList<ClipJobPtr> jobs = c.jobs();

        // These watch the model, a separate object, so they can be attached before dispose() and
        // also catch a change that dispose() itself might cause.
        QSignalSpy modelChanges(c.jobModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy modelRemovals(c.jobModel(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy modelInserts(c.jobModel(), &QAbstractItemModel::rowsInserted);
        c.dispose();
        QVERIFY(h.pipeline->disposed);
        QVERIFY(h.catalog && h.catalog->disposed);
        // dispose() drops every receiver of changed(), so only listeners connected afterwards
        // can see a late emission.
        int listenerCalls = 0;
        connect(&c, &ClipController::changed, this, [&listenerCalls] { ++listenerCalls; });
        QSignalSpy spy(&c, &ClipController::changed);

        // Each call from here on would change something on a live controller: jobs[1] has failed
        // and could be retried, while jobs[3] and jobs[0] could be removed. After dispose() all of
        // them must do nothing.
        c.add(makeRequest(u"eeeeeeeeeee"_s));
        c.retry(jobs[1]);
        c.remove(jobs[3]);
        c.remove(jobs[0]);
        c.clearFinished();
        onProgress(false, 0.9);
        onWarning(u"late"_s);
        c.loadSubtitles(u"https://youtu.be/aaaaaaaaaaa"_s);
        c.commitOutputDirectory();
        // The task is finished as soon as it is returned, so a caller that awaits it after
        // dispose() is not left hanging.
        QCOMPARE(c.clearCache().isReady(), true);
        c.initializeCache();
        // The queue stops once the stopped run's failure has come back.
        QTRY_VERIFY_WITH_TIMEOUT(!c.isDraining(), 20000);
        QCOMPARE(c.jobs(), jobs);
        // The third job stays at "cutting". The end of its stopped run no longer touches it, and
        // the late call with 0.9 leaves its progress at 0.3.
        QCOMPARE(statuses(c),
                 QStringList({u"completed"_s, u"failed"_s, u"cutting"_s, u"queued"_s}));
        QCOMPARE(jobs[2]->progress, 0.3);
        QCOMPARE(jobs[2]->error, std::nullopt);
        QCOMPARE(jobs[2]->warning, std::nullopt);
        // The queued job is not started when the stopped run ends, so there is no fourth run.
        QCOMPARE(h.pipeline->runs.size(), 3);
        QVERIFY(h.catalog->loads.isEmpty());
        QVERIFY(h.preferences->saves.isEmpty());
        QCOMPARE(spy.size(), 0);
        QCOMPARE(listenerCalls, 0);
        QCOMPARE(modelChanges.size(), 0);
        QCOMPARE(modelRemovals.size(), 0);
        QCOMPARE(modelInserts.size(), 0);
        QVERIFY(!c.canClearCache());
    }

    // A QML binding is evaluated again only when a notification for the property reaches it, so
    // reading the property from C++ alone would not show that this works.
    void aBindingOnDisposedFollowsDispose() {
        ControllerHarness h;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property QtObject controller; "
                          "readonly property bool gone: controller ? controller.disposed : false }",
                          QUrl());
        // The controller is passed in at creation. Without it the binding would take its other
        // branch and give false for the wrong reason.
        std::unique_ptr<QObject> watcher(component.createWithInitialProperties(
            {{u"controller"_s, QVariant::fromValue<QObject *>(h.controller.get())}}));
        QVERIFY2(watcher, qPrintable(component.errorString()));
        QCOMPARE(watcher->property("gone").toBool(), false);
        h.controller->dispose();
        // Read with no turn of the event loop in between: the binding has to update while
        // dispose() runs.
        QCOMPARE(watcher->property("gone").toBool(), true);
    }

    void disposeBuildsWhatWasNeverUsedOnlyToStopIt() {
        ControllerHarness h;
        // Creating the controller builds neither service. They are made on first use, and here
        // dispose() is that first use.
        QCOMPARE(h.pipelinesMade, 0);
        QCOMPARE(h.catalogsMade, 0);
        h.controller->dispose();
        // A second call builds nothing more, so both counters below stay at 1.
        h.controller->dispose();
        QCOMPARE(h.pipelinesMade, 1);
        QCOMPARE(h.catalogsMade, 1);
        QVERIFY(h.pipeline->disposed);
        QVERIFY(h.catalog->disposed);
    }

    // The stopped run ends after the controller is gone: its progress reaches nobody, and the
    // queue's wait for it ends without touching the deleted queue, letting the pipeline go.
    void deletingTheControllerDuringARunIsSafe() {
        ControllerHarness h;
        h.controller->add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        // Copied first, because the list of runs belongs to the pipeline and goes away with it.
        const auto onProgress = h.pipeline->runs[0].onProgress;
        h.controller.reset(); // disposes; the stopped run ends later, with nobody to tell
        // The run has not ended yet and still keeps the pipeline alive. The event list is read
        // through the harness from here on, because it outlives the pipeline whose end it records.
        QVERIFY(!h.pipelineEvents->contains(u"gone"_s));
        onProgress(true, 0.5);
        QTRY_VERIFY(h.pipelineEvents->contains(u"gone"_s));
    }

    // --- Cache maintenance beside the queue

    void clearCacheIsRefusedWhileSomethingRuns_data() {
        QTest::addColumn<bool>("jobRunning");
        QTest::addRow("a job runs") << true;
        QTest::addRow("a prune runs") << false;
    }
    // One row keeps the queue busy and the other holds the start-up prune. Either is enough to
    // refuse the clear.
    void clearCacheIsRefusedWhileSomethingRuns() {
        QFETCH(bool, jobRunning);
        ControllerHarness h;
        h.holdMaintenance = !jobRunning;
        ClipController &c = *h.controller;
        c.initializeCache(); // a held start-up prune, when no job is to run
        if (jobRunning) {
            c.add(makeRequest(u"aaaaaaaaaaa"_s));
            QTRY_COMPARE(h.pipeline->runs.size(), 1);
        }
        QVERIFY(!c.canClearCache());
        const QStringList before = h.pipeline->events;
        QSignalSpy spy(&c, &ClipController::changed);
        // A refusal is an ordinary false and not an exception. It leaves no event in the pipeline
        // and emits no change.
        const Outcome<bool> outcome = runTask(c.clearCache());
        QCOMPARE(outcome.value, false);
        QCOMPARE(h.pipeline->events, before);
        QCOMPARE(spy.size(), 0);
    }

    void clearCache_data() {
        QTest::addColumn<bool>("fails");
        QTest::addRow("cleared") << false;
        QTest::addRow("fails") << true;
    }
    void clearCache() {
        QFETCH(bool, fails);
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.initializeCache();
        // The start-up prune has to end first, or the clear would be refused instead of run.
        QTRY_VERIFY(c.canClearCache());
        if (fails) {
            h.pipeline->maintenanceFailure = std::make_exception_ptr(
                FileSystemFailure(u"Cannot delete"_s, u"/cache/sources"_s, u"Permission denied"_s));
        }
        QSignalSpy spy(&c, &ClipController::changed);
        const Outcome<bool> outcome = runTask(c.clearCache());
        // The pipeline's exception does not come out of the task: it turns into false, and the
        // text goes to cacheError().
        QCOMPARE(outcome.value, !fails);
        QCOMPARE(h.pipeline->events.last(), u"clear"_s);
        QVERIFY(spy.size() >= 2); // started, ended
        if (fails) {
            QCOMPARE(c.cacheError(),
                     u"Could not clear temporary sources. Check temporary-folder permissions and "
                     u"free disk space, then retry Clear cache in Settings. Cannot delete: "
                     u"/cache/sources (Permission denied)"_s);
        } else {
            QCOMPARE(c.cacheError(), std::nullopt);
        }
        // Clearing is possible again after a failure too, so the user can follow the message's
        // advice and retry.
        QVERIFY(c.canClearCache());
    }

    void failingPruneSetsCacheErrorWhileTheJobStillRuns() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.initializeCache();
        QTRY_VERIFY(c.canClearCache());
        // Stays in force until it is reset, so the prune before the first job fails. This failure
        // has no reason text, so the expected message ends with the path and has no part in
        // brackets.
        h.pipeline->maintenanceFailure =
            std::make_exception_ptr(FileSystemFailure(u"Cannot list"_s, u"/cache/sources"_s));
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        QCOMPARE(c.cacheError(),
                 u"Could not clean up temporary sources. Check temporary-folder permissions and "
                 u"free disk space, then retry Clear cache in Settings. Cannot list: "
                 u"/cache/sources"_s);
        QCOMPARE(c.jobs().at(0)->status, ClipJobStatus::downloading);
        // Reset before the first run completes, because its completion leads straight to the prune
        // for the second job.
        h.pipeline->maintenanceFailure = {};
        h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        QCOMPARE(c.cacheError(), std::nullopt); // the next good prune clears it
    }

    void hourlyPruneSkipsTicksWhileBusy() {
        // The interval between prunes is shortened to 20 ms, so that ticks fall within the test's
        // waits.
        ControllerHarness h(std::chrono::milliseconds(20));
        ClipController &c = *h.controller;
        c.initializeCache();
        // One prune comes from start-up, so at least two more must come from the timer.
        QTRY_VERIFY(h.pipeline->count(u"prune"_s) >= 3); // ticks prune while idle
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        // Taken once the run has begun, so the job's own prune is already included.
        const qsizetype prunes = h.pipeline->count(u"prune"_s);
        // About six intervals pass here, and none of their ticks may prune while the job runs.
        QTest::qWait(120);
        QCOMPARE(h.pipeline->count(u"prune"_s), prunes);
        h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_VERIFY(!c.isDraining());
        // The timer went on during the job, so pruning resumes without another call to
        // initializeCache().
        QTRY_VERIFY(h.pipeline->count(u"prune"_s) > prunes);
    }

    void initializeCacheRunsOnceAndJoinsItsPrune() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        const AsyncOperation first = c.initializeCache();
        QVERIFY(first.isRunning());
        // A second call during the prune gets the same operation, so both callers wait for one
        // piece of work.
        QCOMPARE(c.initializeCache(), first);
        QTRY_VERIFY(!first.isRunning());
        // After the prune has ended, a further call returns an operation that is already over and
        // does not start a new prune.
        QVERIFY(!c.initializeCache().isRunning());
        QCOMPARE(h.pipeline->count(u"prune"_s), 1);
    }
};

// Runs with a QCoreApplication and no display. That is enough for the one test that uses QML,
// because it creates only a plain QtObject.
QTEST_GUILESS_MAIN(TestClipControllerQueue)
#include "test_clip_controller_queue.moc"
