#include "domain/clip_job.h"

using namespace Qt::StringLiterals;

namespace tessaro {

QString name(ClipJobStatus status) {
    switch (status) {
    case ClipJobStatus::queued:
        return u"queued"_s;
    case ClipJobStatus::downloading:
        return u"downloading"_s;
    case ClipJobStatus::cutting:
        return u"cutting"_s;
    case ClipJobStatus::completed:
        return u"completed"_s;
    case ClipJobStatus::failed:
        return u"failed"_s;
    case ClipJobStatus::stopped:
        return u"stopped"_s;
    case ClipJobStatus::waiting:
        return u"waiting"_s;
    }
    return {};
}

QString displayWord(ClipJobStatus status) {
    switch (status) {
    case ClipJobStatus::queued:
        return u"Queued"_s;
    case ClipJobStatus::downloading:
        return u"Downloading"_s;
    case ClipJobStatus::cutting:
        return u"Cutting"_s;
    case ClipJobStatus::completed:
        return u"Completed"_s;
    case ClipJobStatus::failed:
        return u"Failed"_s;
    case ClipJobStatus::stopped:
        return u"Stopped"_s;
    case ClipJobStatus::waiting:
        return u"Waiting"_s;
    }
    return {};
}

void ClipJob::resetForRetry() {
    status = ClipJobStatus::queued;
    progress.reset();
    error.reset();
    warning.reset();
    outputPath.reset();
}

} // namespace tessaro
