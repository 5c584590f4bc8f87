// Small helpers shared by the tests.
#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <variant>

namespace tessaro::test {

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
};

// Thrown by runTask once it has recorded a time-out as the test's failure, so that the caller
// stops there instead of going on with a value that never came.
class TaskTimedOut : public std::exception {
public:
    [[nodiscard]] const char *what() const noexcept override { return "task timed out"; }
};

// Runs a task to completion in a nested event loop and hands back its result or its exception.
// QCoro::waitFor hangs when the task throws; this does not. A task still running after
// `timeoutMs` fails the test at the caller's line and throws TaskTimedOut.
template <typename T>
Outcome<T> runTask(QCoro::Task<T> task, int timeoutMs = 60000,
                   std::source_location caller = std::source_location::current()) {
    // A task that outlives its time-out finishes later, after this call has returned: what it
    // writes to lives on the heap for as long as it runs, and the loop is only reached while
    // it still exists.
    struct Shared {
        Outcome<T> outcome;
        QPointer<QEventLoop> loop;
    };
    const auto shared = std::make_shared<Shared>();
    auto wrapper = [](QCoro::Task<T> inner, std::shared_ptr<Shared> state) -> QCoro::Task<> {
        try {
            state->outcome.value.emplace(co_await std::move(inner));
        } catch (...) {
            state->outcome.error = std::current_exception();
        }
        state->outcome.finished = true;
        if (state->loop)
            state->loop->quit();
    };
    QEventLoop loop;
    shared->loop = &loop;
    // Destroying an unfinished task leaves its coroutine running: it holds `shared` itself.
    const QCoro::Task<> running = wrapper(std::move(task), shared);
    if (!shared->outcome.finished) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!shared->outcome.finished) {
        const QString message =
            QStringLiteral("The task did not finish within %1 ms.").arg(timeoutMs);
        QTest::qFail(qPrintable(message), caller.file_name(), int(caller.line()));
        throw TaskTimedOut();
    }
    return std::move(shared->outcome);
}

inline Outcome<bool> runTask(QCoro::Task<void> task, int timeoutMs = 60000,
                             std::source_location caller = std::source_location::current()) {
    auto wrapped = [](QCoro::Task<void> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    return runTask<bool>(wrapped(std::move(task)), timeoutMs, caller);
}

} // namespace tessaro::test
