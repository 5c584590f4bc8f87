// ClipController: maintenance of the source cache beside the job queue.
#include "controllers/clip_controller.h"

#include "controllers/error_text.h"
#include "services/clip_pipeline.h"

#include <QCoroFuture>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tessaro {

// Only the first call sets up the timer and prunes. A repeated call, or one after dispose(),
// returns the maintenance in flight, or a default operation when there is none.
AsyncOperation ClipController::initializeCache() {
    if (m_disposed || m_cacheInitialized)
        return m_cacheMaintenance.value_or(AsyncOperation());
    m_cacheInitialized = true;
    m_cacheTimer = new QTimer(this);
    m_cacheTimer->setInterval(m_services.cacheInterval);
    connect(m_cacheTimer, &QTimer::timeout, this, &ClipController::onCacheTimer);
    m_cacheTimer->start();
    return maintainCache(false);
}

void ClipController::onCacheTimer() {
    // A busy tick is skipped: the drain loop prunes before every job anyway.
    if (canClearCache())
        maintainCache(false);
}

bool ClipController::canClearCache() const {
    return !m_disposed && !m_draining && !m_cacheMaintenance;
}

// A call made while maintenance is in flight joins it, and its own `clear` is then ignored.
AsyncOperation ClipController::maintainCache(bool clear) {
    if (m_disposed)
        return {};
    if (m_cacheMaintenance)
        return *m_cacheMaintenance;
    AsyncOperation operation = AsyncOperation::started();
    // Stored before notify() and the run, so a listener that calls back in joins this operation
    // instead of starting a second one.
    m_cacheMaintenance = operation;
    notify();
    runMaintenance(clear, operation);
    return operation;
}

QCoro::Task<void> ClipController::runMaintenance(bool clear, AsyncOperation operation) {
    const QPointer<ClipController> self(this);
    std::exception_ptr failure;
    try {
        // Held by this frame, so the pipeline outlives a controller deleted during the wait.
        // Making it inside the try turns a failure there into m_cacheError too.
        const std::shared_ptr<ClipPipeline> runner = pipeline();
        QCoro::Task<void> work = clear ? runner->clearCache() : runner->pruneCache();
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    // With the controller gone no member may be touched, but whoever waits on the operation must
    // still be released.
    if (!self) {
        operation.finish();
        co_return;
    }
    if (!m_disposed) {
        if (failure) {
            m_cacheError = u"Could not "_s + (clear ? u"clear"_s : u"clean up"_s) +
                           u" temporary sources. Check temporary-folder permissions and free disk "
                           u"space, then retry Clear cache in Settings. "_s +
                           errorText(failure);
        } else {
            m_cacheError.reset();
        }
    }
    m_cacheMaintenance.reset();
    operation.finish();
    notify();
    // Jobs added while the maintenance ran are waiting for it.
    if (!m_disposed && !m_draining)
        startDrain();
}

QCoro::Task<bool> ClipController::clearCache() {
    // Without this check maintainCache() could join a running prune, and its success would be
    // reported as a cleared cache.
    if (!canClearCache())
        co_return false;
    const QPointer<ClipController> self(this);
    const QFuture<void> clearing = maintainCache(true).future();
    co_await clearing;
    if (!self || m_disposed)
        co_return false;
    co_return !m_cacheError;
}

} // namespace tessaro
