// Lists the subtitle tracks a video offers, from the metadata yt-dlp writes for it. The same call
// also tells the video's title, length and chapters (loadVideo).
#pragma once

#include "domain/subtitle_track.h"
#include "services/tools/bundled_tools.h"
#include "services/ytdlp/subtitle_metadata.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

namespace tessaro {

class YtDlp;

class SubtitleCatalog {
public:
    explicit SubtitleCatalog(std::shared_ptr<YtDlp> ytDlp);
    // With a yt-dlp of its own over `tools`.
    explicit SubtitleCatalog(BundledTools tools);
    // Stops the loads still running, as dispose does; they clean up after themselves.
    virtual ~SubtitleCatalog();

    // `url` is any link form YouTubeLink::parse accepts. Yields the sorted track list.
    virtual QCoro::Task<SubtitleTrackList> load(QString url);
    // The same metadata call, read for the video's facts as well as its tracks; its failure is
    // labelled for the facts.
    virtual QCoro::Task<VideoMetadata> loadVideo(QString url);
    // Stops every load in progress; later loads fail with "Subtitle loading was stopped.".
    virtual void dispose();

    // How long yt-dlp may take to list the metadata (120 seconds); tests shorten it.
    void setTimeLimit(std::chrono::milliseconds limit);
    // The loads in progress, each with its own runner.
    [[nodiscard]] qsizetype activeProcessCount() const;

protected:
    SubtitleCatalog() = default; // for test doubles

private:
    struct Private;
    // Shared with every load in progress, so a load outlives the catalog safely.
    std::shared_ptr<Private> d;
};

} // namespace tessaro
