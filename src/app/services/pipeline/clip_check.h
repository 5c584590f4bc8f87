// Looks at the encoded work file once with ffprobe before it is delivered and compares it with
// what was asked for. Whatever differs becomes a warning on the job: the clip is still
// delivered, since a clip that is a little short is better than none.
#pragma once

#include "services/pipeline/pipeline_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tessaro {

// What the encoder was asked to write.
struct ClipExpectation {
    qint64 lengthSeconds = 0;
    bool audio = true;            // the source has sound
    qsizetype subtitleTracks = 0; // WebVTT tracks mapped in the encoding that produced the file
};

// ffprobe's arguments for the work file.
[[nodiscard]] QStringList clipCheckArguments(const QString &workFile);
// One warning per difference between ffprobe's answer about the clip and the expectation.
[[nodiscard]] QStringList clipMismatches(const QJsonObject &answer,
                                         const ClipExpectation &expected);

// Probes the work file (30-second limit) and warns about every difference, or that the check
// could not run. Raises only StoppedFailure("Processing was stopped.").
QCoro::Task<void> checkClip(PipelineStatePtr state, ClipRunPtr run, QString workFile,
                            ClipExpectation expected);

} // namespace tessaro
