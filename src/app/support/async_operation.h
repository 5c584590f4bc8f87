// A running or finished piece of work that any number of callers may wait for. Copies share one
// state; `co_await op.future()` resumes every waiter once the owner calls finish(). A coroutine
// task can be awaited only once, so operations that several callers join are one of these.
#pragma once

#include <QFuture>

#include <memory>

namespace tessaro {

class AsyncOperation {
public:
    // A finished operation.
    AsyncOperation();

    // A new operation that runs until finish() is called.
    [[nodiscard]] static AsyncOperation started();

    // Releases every waiter. Finishing twice does nothing.
    void finish();

    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] QFuture<void> future() const;

    // The same operation (copies of one start), not merely two finished ones.
    friend bool operator==(const AsyncOperation &a, const AsyncOperation &b) {
        return a.m_state == b.m_state;
    }

private:
    struct State;
    explicit AsyncOperation(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

} // namespace tessaro
