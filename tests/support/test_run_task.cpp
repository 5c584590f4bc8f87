#include "test_support.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace tessaro::test;

namespace {

// Ends when the test settles the promise; records on the heap that it went on afterwards.
QCoro::Task<int> waitFor(QFuture<int> future, std::shared_ptr<bool> resumed) {
    const int value = co_await future;
    *resumed = true;
    co_return value;
}

QCoro::Task<int> failing() {
    throw std::runtime_error("broken");
    co_return 0;
}

} // namespace

class TestRunTask : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handsBackTheValueOrTheFailure() {
        QPromise<int> promise;
        promise.start();
        promise.addResult(7);
        promise.finish();
        const Outcome<int> done = runTask(waitFor(promise.future(), std::make_shared<bool>()));
        QVERIFY(done.finished);
        QCOMPARE(done.value, 7);
        QVERIFY(!done.error);

        const Outcome<int> failed = runTask(failing());
        QVERIFY(failed.finished);
        QCOMPARE(failed.value, std::nullopt);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(failed.error));
    }

    void aTimeOutFailsTheTestAndTheLateEndTouchesNothingGone() {
        auto promise = std::make_shared<QPromise<int>>();
        promise->start();
        const auto resumed = std::make_shared<bool>(false);
        bool thrown = false;
        // The time-out is recorded as this test's failure, which is expected here. The task
        // cannot end before the promise is settled, so the deadline always passes.
        QEXPECT_FAIL("", "the task is made to miss its deadline", Continue);
        try {
            const Outcome<int> never = runTask(waitFor(promise->future(), resumed), 10);
            Q_UNUSED(never);
        } catch (const TaskTimedOut &) {
            thrown = true;
        }
        // Passes only if the expected failure above was used by the time-out itself.
        QVERIFY(!*resumed);
        QVERIFY(thrown);

        // The abandoned task goes on once it can, long after runTask's frame is gone.
        promise->addResult(1);
        promise->finish();
        QTRY_VERIFY_WITH_TIMEOUT(*resumed, 20000);
        // Settles whatever the late end queued.
        const Outcome<int> next = runTask(waitFor(promise->future(), std::make_shared<bool>()));
        QCOMPARE(next.value, 1);
    }
};

QTEST_GUILESS_MAIN(TestRunTask)

#include "test_run_task.moc"
