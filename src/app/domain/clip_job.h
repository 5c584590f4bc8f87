// One queued clip. Created and changed only by the controller; screens read it.
#pragma once

#include "domain/clip_request.h"

#include <QString>

#include <memory>
#include <optional>

namespace tessaro {

enum class ClipJobStatus { queued, downloading, cutting, completed, failed };

// queued, downloading, …
[[nodiscard]] QString name(ClipJobStatus status);
// "Queued", "Downloading", "Cutting", "Completed", "Failed": the queue view's word.
[[nodiscard]] QString displayWord(ClipJobStatus status);
[[nodiscard]] inline bool isRunning(ClipJobStatus s) {
    return s == ClipJobStatus::downloading || s == ClipJobStatus::cutting;
}
[[nodiscard]] inline bool isFinished(ClipJobStatus s) {
    return s == ClipJobStatus::completed || s == ClipJobStatus::failed;
}

struct ClipJob {
    ClipJob(QString id, ClipRequestPtr request) : id(std::move(id)), request(std::move(request)) {}

    const QString id;
    const ClipRequestPtr request;
    ClipJobStatus status = ClipJobStatus::queued;
    std::optional<double> progress;
    std::optional<QString> error;
    std::optional<QString> warning;
    std::optional<QString> outputPath;

    // Back to the queued state of a new job (a retry).
    void resetForRetry();
};

using ClipJobPtr = std::shared_ptr<ClipJob>;

} // namespace tessaro
