// Downloads a request's source media with yt-dlp into the run's work folder, probes it and keeps
// a copy in the source cache.
#pragma once

#include "services/pipeline/pipeline_state.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro {

// "bv[height<=720]/b[height<=720],ba/b[height<=720]"; no cap for best: "bv/b,ba/b".
[[nodiscard]] QString formatSelector(VideoQuality quality);
// yt-dlp's output template for `name` inside `folder`; a "%" of the folder is doubled.
[[nodiscard]] QString outputTemplate(const QString &folder, const QString &name);
// The download's own arguments (YtDlp puts the common ones and the cookies' in front).
[[nodiscard]] QStringList downloadArguments(const ClipRequest &request, const QString &workFolder);
// The file in the work folder (and in a cache entry) that holds the video's title, written by
// the download itself.
inline constexpr char16_t titleFileName[] = u"title.txt";
// The title in `folder`'s title file as one line of plain text (control characters become
// spaces, at most 4 KiB are read); empty when there is none.
[[nodiscard]] QString readVideoTitle(const QString &folder);
// The fraction a "clip-progress:" line of yt-dlp reports, or none for any other line.
[[nodiscard]] std::optional<double> downloadProgress(const QString &line);

// Runs yt-dlp, probes what it wrote and stores it in the cache (a failed store is a warning).
// The title is reported as soon as the download has begun.
QCoro::Task<SourceRecord> downloadSource(PipelineStatePtr state, ClipRunPtr run);

} // namespace tessaro
