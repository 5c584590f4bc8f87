#include "observed_pipeline.h"

namespace tessaro {

ObservedPipeline::ObservedPipeline(std::unique_ptr<ClipPipeline> inner, WarningCallback observer)
    : m_inner(std::move(inner)), m_observer(std::move(observer)) {}

QCoro::Task<QString> ObservedPipeline::run(ClipRequestPtr request, ProgressCallback onProgress,
                                           WarningCallback onWarning) {
    return m_inner->run(std::move(request), std::move(onProgress),
                        [observer = m_observer, onWarning](const QString &message) {
                            observer(message);
                            onWarning(message);
                        });
}

QCoro::Task<void> ObservedPipeline::pruneCache() {
    return m_inner->pruneCache();
}

QCoro::Task<void> ObservedPipeline::clearCache() {
    return m_inner->clearCache();
}

void ObservedPipeline::dispose() {
    m_inner->dispose();
}

} // namespace tessaro
