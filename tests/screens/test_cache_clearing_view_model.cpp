// The screen's clear of the source cache over the controller's fakes: which notice each outcome
// gives, and that nothing is reported once the screen has gone.
#include "controller_fakes.h"
#include "screens/workspace/cache_clearing_view_model.h"
#include "support/failures.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// The expected texts are written out in full, so a changed wording in the view model or the
// controller fails the comparisons below.
const QString cleared = u"Temporary source cache cleared. Saved clips are unchanged."_s;
const QString busy =
    u"Cache is busy. Wait for queued clips or maintenance to finish, then try again."_s;
// The tail after "Settings." comes from the FileSystemFailure the pipeline is given: operation,
// path and, in brackets, the reason. It must stay in step with the failure built in
// clearingReportsItsOutcome.
const QString clearFailed =
    u"Could not clear temporary sources. Check temporary-folder permissions and free disk space, "
    u"then retry Clear cache in Settings. Cannot delete: /cache/sources (Permission denied)"_s;
// No bracketed reason here, because the prune's FileSystemFailure is built from operation and path
// alone.
const QString pruneFailed =
    u"Could not clean up temporary sources. Check temporary-folder permissions and free disk "
    u"space, then retry Clear cache in Settings. Cannot list: /cache/sources"_s;

} // namespace

class TestCacheClearing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A null QString in the cacheError column stands for no error. The rows cover both ways a
    // clear can come back false with an error, and the one without.
    void notice_data() {
        QTest::addColumn<bool>("wasCleared");
        QTest::addColumn<QString>("cacheError");
        QTest::addColumn<QString>("expected");
        QTest::addRow("cleared") << true << QString() << cleared;
        QTest::addRow("failed with the controller's message")
            << false << clearFailed << clearFailed;
        QTest::addRow("refused while a failure is pending") << false << pruneFailed << pruneFailed;
        // With neither a clear nor an error to tell of, the notice falls back to the busy text.
        QTest::addRow("refused") << false << QString() << busy;
    }
    void notice() {
        QFETCH(bool, wasCleared);
        QFETCH(QString, cacheError);
        QFETCH(QString, expected);
        // The test is isNull, not isEmpty: only the default QString of the table becomes nullopt,
        // while an empty but non-null text would count as an error.
        const std::optional<QString> error =
            cacheError.isNull() ? std::nullopt : std::optional<QString>(cacheError);
        QCOMPARE(clearCacheNotice(wasCleared, error), expected);
    }

    // Each outcome of the controller's clear, as the screen reports it.
    void clearingReportsItsOutcome_data() {
        QTest::addColumn<bool>("jobRunning");
        QTest::addColumn<bool>("pruneFails");
        QTest::addColumn<bool>("clearFails");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("cacheErrorAfter");
        QTest::addRow("cleared") << false << false << false << cleared << QString();
        // A clear that works also drops the message the earlier prune left, so the error
        // afterwards is null.
        QTest::addRow("cleared after a failed prune")
            << false << true << false << cleared << QString();
        QTest::addRow("clear fails") << false << false << true << clearFailed << clearFailed;
        QTest::addRow("refused while a clip is made")
            << true << false << false << busy << QString();
        // A pending error wins over the busy text, and the refusal leaves that error in place.
        QTest::addRow("refused while a clip is made, prune failed")
            << true << true << false << pruneFailed << pruneFailed;
    }
    void clearingReportsItsOutcome() {
        QFETCH(bool, jobRunning);
        QFETCH(bool, pruneFails);
        QFETCH(bool, clearFails);
        QFETCH(QString, expected);
        QFETCH(QString, cacheErrorAfter);

        ControllerHarness h;
        ClipController &c = *h.controller;
        c.initializeCache();
        QTRY_VERIFY(c.canClearCache());
        // The error is set by the prune that precedes a job, so this branch adds a job even in the
        // row where none should be running, and completes it again below.
        if (pruneFails) {
            h.pipeline->maintenanceFailure =
                std::make_exception_ptr(FileSystemFailure(u"Cannot list"_s, u"/cache/sources"_s));
            // The prune before a job fails; the job still runs.
            c.add(makeRequest(u"aaaaaaaaaaa"_s));
            // Once the run has started, the prune before it has already failed, so the error can
            // be compared without waiting.
            QTRY_COMPARE(h.pipeline->runs.size(), 1);
            QCOMPARE(c.cacheError(), pruneFailed);
            // Left in place, this failure would also hit the clear under test, and "cleared after
            // a failed prune" could not succeed.
            h.pipeline->maintenanceFailure = nullptr;
            if (!jobRunning) {
                h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
                QTRY_VERIFY(c.canClearCache());
            }
        } else if (jobRunning) {
            c.add(makeRequest(u"aaaaaaaaaaa"_s));
            QTRY_COMPARE(h.pipeline->runs.size(), 1);
        }
        // Set only after the cache is ready and the jobs are arranged, so that the clear is the
        // first maintenance to meet it.
        if (clearFails) {
            h.pipeline->maintenanceFailure = std::make_exception_ptr(
                FileSystemFailure(u"Cannot delete"_s, u"/cache/sources"_s, u"Permission denied"_s));
        }
        // Confirms that the row has reached its starting state before the view model is involved.
        QCOMPARE(c.canClearCache(), !jobRunning);

        CacheClearingViewModel clearing;
        clearing.setCache(c.cache());
        QSignalSpy notices(&clearing, &CacheClearingViewModel::noticeRequested);
        // A copy taken before the clear. An accepted clear adds one event to it, even one that
        // fails; a refused clear adds none.
        const QStringList before = h.pipeline->events;
        const Outcome<bool> outcome = runTask(clearing.run());
        QVERIFY(outcome.finished);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), expected);
        QCOMPARE(c.cacheError().value_or(QString()), cacheErrorAfter);
        // A refused clear starts nothing.
        QCOMPARE(h.pipeline->events.size(), jobRunning ? before.size() : before.size() + 1);
    }

    // Calls clearCache by name through the meta-object, which fails if the method is no longer
    // invokable, and expects the same notice and pipeline event as run().
    void invokableStartsTheSameClear() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.initializeCache();
        QTRY_VERIFY(c.canClearCache());
        CacheClearingViewModel clearing;
        clearing.setCache(c.cache());
        QSignalSpy notices(&clearing, &CacheClearingViewModel::noticeRequested);
        QVERIFY(QMetaObject::invokeMethod(&clearing, "clearCache"));
        // Not QSignalSpy::wait: a clear that has ended by the time it is awaited tells its notice
        // within the call above.
        QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 1, 30000);
        QCOMPARE(notices.first().first().toString(), cleared);
        QCOMPARE(h.pipeline->events.last(), u"clear"_s);
    }

    // Without the guard after the wait, the clear's end would signal through the deleted object:
    // under a memory checker (valgrind) this test then shows the invalid access.
    void nothingIsReportedAfterTheScreenHasGone() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.initializeCache();
        QTRY_VERIFY(c.canClearCache());
        // Set after the cache is ready, since a hold from the start would also catch the work of
        // initializeCache.
        h.pipeline->holdMaintenance = true;

        auto clearing = std::make_unique<CacheClearingViewModel>();
        clearing->setCache(c.cache());
        int notices = 0;
        connect(clearing.get(), &CacheClearingViewModel::noticeRequested, this, [&] { ++notices; });
        // The task is kept so that the test can see the coroutine end after its view model has
        // been deleted.
        QCoro::Task<void> running = clearing->run();
        // The clear must have reached the pipeline before the view model goes; otherwise the
        // deletion would not fall within the wait.
        QTRY_COMPARE(h.pipeline->maintenance.size(), 1);
        clearing.reset();
        h.pipeline->settleMaintenance();
        QTRY_VERIFY(running.isReady());
        QCOMPARE(notices, 0);
        // The clear itself ran to its end: the cache is free again although nobody was told.
        QVERIFY(c.canClearCache());
    }

    // The reverse case: the view model stays and the controller goes while its clear is held.
    void controllerGoneMeanwhileReportsNothing() {
        auto h = std::make_unique<ControllerHarness>();
        h->controller->initializeCache();
        QTRY_VERIFY(h->controller->canClearCache());
        h->pipeline->holdMaintenance = true;

        CacheClearingViewModel clearing;
        clearing.setCache(h->controller->cache());
        QSignalSpy notices(&clearing, &CacheClearingViewModel::noticeRequested);
        QCoro::Task<void> running = clearing.run();
        QTRY_COMPARE(h->pipeline->maintenance.size(), 1);
        // The run in flight keeps the pipeline alive after the controller has gone.
        FakePipeline *pipeline = h->pipeline;
        h->controller.reset();
        // The view model's cache pointer has become null by itself; the test never calls setCache
        // again.
        QCOMPARE(clearing.cache(), nullptr);
        pipeline->settleMaintenance();
        QTRY_VERIFY(running.isReady());
        QCOMPARE(notices.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCacheClearing)
#include "test_cache_clearing_view_model.moc"
