/*
 * Runs prunes and clears of the pipeline's cache, one at a time, and publishes whether one runs
 * and how the last one failed. The timer, prune() and clearCache() all end in maintain(), which
 * joins the pass under way or starts run() as a detached coroutine. m_running marks that pass from
 * before it starts until run() resets it. Both ends go through update(), so the property signals
 * and changed() follow the new state; after dispose() the state still settles but nothing is
 * signalled.
 */
#include "controllers/cache_maintenance.h"

#include "support/detached_task.h"
#include "support/error_text.h"

#include <QCoroFuture>
#include <QPointer>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace tessaro {

CacheMaintenance::CacheMaintenance(PipelineSource pipeline, std::chrono::milliseconds interval,
                                   QObject *parent)
    : QObject(parent), m_pipeline(std::move(pipeline)), m_interval(interval) {
    m_announcer.watch([this] { return canClearCache(); },
                      [this] { Q_EMIT canClearCacheChanged(); });
    m_announcer.watch([this] { return isRunning(); }, [this] { Q_EMIT runningChanged(); });
    m_announcer.watch([this] { return m_error; }, [this] { Q_EMIT cacheErrorChanged(); });
}

void CacheMaintenance::update(const std::function<void()> &change) {
    change();
    if (m_disposed)
        return;
    m_announcer.announce();
    Q_EMIT changed();
}

AsyncOperation CacheMaintenance::initialize() {
    if (m_disposed || m_initialized)
        return m_running.value_or(AsyncOperation());
    m_initialized = true;
    m_timer = new QTimer(this);
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &CacheMaintenance::onTimer);
    m_timer->start();
    return maintain(false);
}

void CacheMaintenance::onTimer() {
    // A busy tick is skipped: the queue prunes before every job anyway.
    if (canClearCache())
        maintain(false);
}

bool CacheMaintenance::canClearCache() const {
    return !m_disposed && !m_queueBusy && !m_running;
}

void CacheMaintenance::setQueueBusy(bool busy) {
    // Not a change of its own: it is part of the queue's change that made it.
    m_queueBusy = busy;
    if (!m_disposed)
        m_announcer.announce();
}

void CacheMaintenance::dispose() {
    m_disposed = true;
    if (m_timer)
        m_timer->stop();
}

AsyncOperation CacheMaintenance::maintain(bool clear) {
    if (m_disposed)
        return {};
    // The caller joins whatever runs, even a prune when it asked for a clear; clearCache() rules
    // that out by asking canClearCache() first.
    if (m_running)
        return *m_running;
    AsyncOperation operation = AsyncOperation::started();
    // Set before the start, because run() may finish without ever suspending; its reset would then
    // come too early and m_running would stay set for good.
    update([&] { m_running = operation; });
    startDetached(run(clear, operation), "Cache maintenance");
    return operation;
}

QCoro::Task<void> CacheMaintenance::run(bool clear, AsyncOperation operation) {
    const QPointer<CacheMaintenance> self(this);
    std::exception_ptr failure;
    try {
        // Inside the try, so a pipeline that cannot be built ends as a cache error too; the local
        // pointer keeps it alive across the wait.
        const std::shared_ptr<ClipPipeline> runner = m_pipeline();
        QCoro::Task<void> work = clear ? runner->clearCache() : runner->pruneCache();
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    // The object can be deleted during the wait. The operation is still finished, for those who
    // wait on it, and no member is touched.
    if (!self) {
        operation.finish();
        co_return;
    }
    update([&] {
        if (!m_disposed) {
            if (failure) {
                //: %1 is the reason the system gave.
                m_error = (clear ? tr("Could not clear temporary sources. Check temporary-folder "
                                      "permissions and free disk space, then retry Clear cache "
                                      "in Settings. %1")
                                 //: %1 is the reason the system gave.
                                 : tr("Could not clean up temporary sources. Check "
                                      "temporary-folder permissions and free disk space, then "
                                      "retry Clear cache in Settings. %1"))
                              .arg(errorText(failure));
            } else {
                m_error.reset();
            }
        }
        m_running.reset();
        operation.finish();
    });
    if (!m_disposed)
        Q_EMIT maintenanceEnded();
}

QCoro::Task<bool> CacheMaintenance::clearCache() {
    if (!canClearCache())
        co_return false;
    const QPointer<CacheMaintenance> self(this);
    const QFuture<void> clearing = maintain(true).future();
    co_await clearing;
    if (!self || m_disposed)
        co_return false;
    // run() sets or clears m_error before it finishes the operation, so this is the outcome of the
    // clear just awaited.
    co_return !m_error;
}

} // namespace tessaro
