#include "observed_pipeline.h"

namespace tessaro {

ObservedPipeline::ObservedPipeline(std::unique_ptr<ClipPipeline> inner, WarningCallback observer)
    : m_inner(std::move(inner)), m_observer(std::move(observer)) {}

QCoro::Task<QString> ObservedPipeline::run(ClipRequestPtr request, Observer observer) {
    observer.warning = [tap = m_observer,
                        inner = std::move(observer.warning)](const QString &message) {
        tap(message);
        if (inner)
            inner(message);
    };
    return m_inner->run(std::move(request), std::move(observer));
}

QCoro::Task<void> ObservedPipeline::pruneCache() {
    return m_inner->pruneCache();
}

QCoro::Task<void> ObservedPipeline::clearCache() {
    return m_inner->clearCache();
}

void ObservedPipeline::stopRuns() {
    m_inner->stopRuns();
}

void ObservedPipeline::dispose() {
    m_inner->dispose();
}

} // namespace tessaro
