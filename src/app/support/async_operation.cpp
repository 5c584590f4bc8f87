/*
 * Keeps a promise without a value behind a shared pointer, so that finish() on one copy releases
 * the waiters of all.
 */
#include "support/async_operation.h"

#include <QPromise>

namespace tessaro {

struct AsyncOperation::State {
    QPromise<void> promise;
    // Made from `promise`, which must stay declared above it.
    QFuture<void> future = promise.future();
};

AsyncOperation::AsyncOperation() : m_state(std::make_shared<State>()) {
    m_state->promise.start();
    m_state->promise.finish();
}

AsyncOperation::AsyncOperation(std::shared_ptr<State> state) : m_state(std::move(state)) {}

AsyncOperation AsyncOperation::started() {
    auto state = std::make_shared<State>();
    state->promise.start();
    return AsyncOperation(std::move(state));
}

void AsyncOperation::finish() {
    // Checked through the shared future, so a second finish(), even on another copy, does nothing.
    if (!m_state->future.isFinished())
        m_state->promise.finish();
}

bool AsyncOperation::isRunning() const {
    return !m_state->future.isFinished();
}

QFuture<void> AsyncOperation::future() const {
    return m_state->future;
}

} // namespace tessaro
