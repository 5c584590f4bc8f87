// Small helpers shared by the tests.
#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <variant>

namespace tessaro::test {

// Runs a task to completion in a nested event loop and hands back its result or its exception.
// QCoro::waitFor hangs when the task throws; this does not. Fails the wait after `timeoutMs`.
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;
};

template <typename T>
Outcome<T> runTask(QCoro::Task<T> task, int timeoutMs = 60000) {
    Outcome<T> outcome;
    QEventLoop loop;
    auto wrapper = [](QCoro::Task<T> inner, Outcome<T> &out, QEventLoop &l) -> QCoro::Task<> {
        try {
            out.value.emplace(co_await std::move(inner));
        } catch (...) {
            out.error = std::current_exception();
        }
        out.finished = true;
        l.quit();
    };
    auto running = wrapper(std::move(task), outcome, loop);
    if (!outcome.finished) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return outcome;
}

inline Outcome<bool> runTask(QCoro::Task<void> task, int timeoutMs = 60000) {
    auto wrapped = [](QCoro::Task<void> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    return runTask<bool>(wrapped(std::move(task)), timeoutMs);
}

} // namespace tessaro::test
