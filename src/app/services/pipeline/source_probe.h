// Inspects the source media files in one folder (a run's work folder or a cache entry) with
// ffprobe and decides which file supplies the video, which the audio, and how long the video is.
#pragma once

#include "services/pipeline/pipeline_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace tessaro {

// Raises FormatFailure for unfinished, empty, damaged or duration-less candidates, the tool and
// time-out failures of ffprobe, and StateFailure when no video or no audio was found.
QCoro::Task<SourceRecord> probeSource(PipelineStatePtr state, QString folder);

// The JSON object a tool printed. Raises FormatFailure with the reader's message otherwise.
[[nodiscard]] QJsonObject parseToolJson(const QString &text);

} // namespace tessaro
