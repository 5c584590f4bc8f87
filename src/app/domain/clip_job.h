// One queued clip. Created and changed only by the controller; screens read it.
#pragma once

#include "domain/clip_request.h"
#include "domain/yt_dlp_refusal.h"

#include <QString>

#include <memory>
#include <optional>

namespace tessaro {

// stopped: the user stopped the job while it ran. waiting: YouTube refused the download for too
// many requests, and the job waits to try once more.
enum class ClipJobStatus { queued, downloading, cutting, completed, failed, stopped, waiting };

// queued, downloading, …
[[nodiscard]] QString name(ClipJobStatus status);
// "Queued", "Downloading", "Cutting", "Completed", "Failed", "Stopped", "Waiting": the queue
// view's word.
[[nodiscard]] QString displayWord(ClipJobStatus status);
[[nodiscard]] inline bool isRunning(ClipJobStatus s) {
    return s == ClipJobStatus::downloading || s == ClipJobStatus::cutting ||
           s == ClipJobStatus::waiting;
}
[[nodiscard]] inline bool isFinished(ClipJobStatus s) {
    return s == ClipJobStatus::completed || s == ClipJobStatus::failed ||
           s == ClipJobStatus::stopped;
}
// A failed or stopped job can run again.
[[nodiscard]] inline bool canRetry(ClipJobStatus s) {
    return s == ClipJobStatus::failed || s == ClipJobStatus::stopped;
}

struct ClipJob {
    ClipJob(QString id, ClipRequestPtr request) : id(std::move(id)), request(std::move(request)) {}

    const QString id;
    const ClipRequestPtr request;
    ClipJobStatus status = ClipJobStatus::queued;
    std::optional<double> progress;
    std::optional<QString> error;
    // Why yt-dlp failed, when it did: the card's sentence comes first, before `error`.
    std::optional<YtDlpRefusalNote> refusal;
    std::optional<QString> warning;
    std::optional<QString> outputPath;
    // The video's title as the download reported it; kept through a retry.
    std::optional<QString> title;

    // Back to the queued state of a new job (a retry).
    void resetForRetry();
};

using ClipJobPtr = std::shared_ptr<ClipJob>;

} // namespace tessaro
