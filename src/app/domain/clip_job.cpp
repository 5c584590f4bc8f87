/*
 * Gives each clip status a fixed lowercase word and a translated one for display, and returns a
 * job to its starting state for another run. Both switches have no default branch, so a compiler
 * that warns about unhandled enumerators can point here when a status is added.
 */
#include "domain/clip_job.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ClipJobTexts {
    Q_DECLARE_TR_FUNCTIONS(ClipJob)
};

} // namespace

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
    // Reached only by a value outside the enumeration.
    return {};
}

QString displayWord(ClipJobStatus status) {
    //: The words below name a clip's state on its card and in tessaro-clip's progress lines.
    switch (status) {
    case ClipJobStatus::queued:
        return ClipJobTexts::tr("Queued");
    case ClipJobStatus::downloading:
        return ClipJobTexts::tr("Downloading");
    case ClipJobStatus::cutting:
        return ClipJobTexts::tr("Cutting");
    case ClipJobStatus::completed:
        return ClipJobTexts::tr("Completed");
    case ClipJobStatus::failed:
        return ClipJobTexts::tr("Failed");
    case ClipJobStatus::stopped:
        return ClipJobTexts::tr("Stopped");
    case ClipJobStatus::waiting:
        return ClipJobTexts::tr("Waiting");
    }
    return {};
}

// Does not look at the current status, so the caller asks canRetry() first. The id, request and
// title are left as they are.
void ClipJob::resetForRetry() {
    status = ClipJobStatus::queued;
    progress.reset();
    error.reset();
    refusal.reset();
    warning.reset();
    outputPath.reset();
}

} // namespace tessaro
