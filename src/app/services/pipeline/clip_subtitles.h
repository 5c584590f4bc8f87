// Fetches the subtitle tracks a request names with yt-dlp (uploaded subtitles, then automatic
// captions), checks each file with ffprobe and cuts the usable ones to the clip's range.
// Problems become warnings; only a stop ends the run from here.
#pragma once

#include "services/pipeline/pipeline_state.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaro {

// "^en$,^de\-DE$": each code as an anchored, regex-escaped pattern.
[[nodiscard]] QString subtitleLanguageList(const SubtitleTrackList &tracks);
// The own arguments of one pass (YtDlp puts the common ones and the cookies' in front): manual
// (uploaded subtitles) or automatic captions.
[[nodiscard]] QStringList subtitleArguments(const ClipRequest &request, const QString &workFolder,
                                            bool automatic, const SubtitleTrackList &tracks);

QCoro::Task<QList<SubtitleRecord>> fetchSubtitles(PipelineStatePtr state, ClipRunPtr run);

} // namespace tessaro
