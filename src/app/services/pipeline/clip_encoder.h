// Cuts the requested range out of the source with ffmpeg into the run's work folder (H.264,
// AAC and the usable WebVTT tracks in Matroska), retries once without subtitles, and delivers
// the clip into the output folder under a name that overwrites nothing.
#pragma once

#include "services/pipeline/pipeline_state.h"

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

// The hidden name the clip is written under in the output folder before it gets its own:
// ".id_start-end.mkv.partial-" and the name of the run's work folder, which tells whose it is.
[[nodiscard]] QString partialClipName(const ClipRequest &request, const QString &workFolder);

// Copies the checked work file into the output folder under its partial name and onto the disk,
// then gives it the first free name of outputFileName in one step that never replaces a file: a
// clip under its own name is always complete. `run->output` names the partial file while it is
// written and the clip once named. Raises StoppedFailure once stopped and the platform's
// FileSystemFailure when the folder cannot be written.
QCoro::Task<QString> deliverClip(PipelineStatePtr state, ClipRunPtr run, QString workFile);

// Encoding and delivery; yields the delivered clip's path and records it in `run`.
QCoro::Task<QString> encodeAndDeliver(PipelineStatePtr state, ClipRunPtr run, SourceRecord source,
                                      QList<SubtitleRecord> subtitles);

} // namespace tessaro
