// Cuts the requested range out of the source with ffmpeg into the run's work folder (H.264,
// AAC and the usable WebVTT tracks in Matroska), retries once without subtitles, and delivers
// the clip into the output folder under a name that overwrites nothing.
#pragma once

#include "services/pipeline_state.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro {

// The ffmpeg command line. Subtitle inputs are read without "-ss": their cues are already on
// the clip's timeline (see clipWebVtt).
[[nodiscard]] QStringList encodingArguments(const ClipRequest &request, const SourceRecord &source,
                                            const QList<SubtitleRecord> &subtitles,
                                            const QString &workFile);
// The fraction an "out_time_us=" line of ffmpeg reports for a clip of `lengthSeconds`, or none.
[[nodiscard]] std::optional<double> encodingProgress(const QString &line, qint64 lengthSeconds);
// id_start-end.mkv for attempt 0, then id_start-end_1.mkv, id_start-end_2.mkv, …
[[nodiscard]] QString outputFileName(const ClipRequest &request, qint64 attempt);

// Creates the first free output file exclusively and yields its path. Raises StateFailure once
// stopped and the platform's FileSystemFailure for anything but a taken name.
QCoro::Task<QString> reserveOutput(PipelineStatePtr state, ClipRequestPtr request);
// Streams the work file into the reserved output file, stopping within one buffer.
QCoro::Task<void> copyOutput(PipelineStatePtr state, QString workFile, QString output);

// Encoding and delivery; yields the delivered clip's path and records it in `run`.
QCoro::Task<QString> encodeAndDeliver(PipelineStatePtr state, ClipRunPtr run, SourceRecord source,
                                      QList<SubtitleRecord> subtitles);

} // namespace tessaro
