// The real clip pipeline with a tap on its warnings: the controller folds a job's warnings into
// one text, while the command line prints each warning as a line of its own.
#pragma once

#include "services/pipeline/clip_pipeline.h"

#include <functional>
#include <memory>

namespace tessaro {

class ObservedPipeline : public ClipPipeline {
public:
    ObservedPipeline(std::unique_ptr<ClipPipeline> inner, WarningCallback observer);

    QCoro::Task<QString> run(ClipRequestPtr request, Observer observer) override;
    QCoro::Task<void> pruneCache() override;
    QCoro::Task<void> clearCache() override;
    void stopRuns() override;
    void dispose() override;

private:
    std::unique_ptr<ClipPipeline> m_inner;
    WarningCallback m_observer;
};

} // namespace tessaro
