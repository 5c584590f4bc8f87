// Lists the subtitle tracks a video offers, from the metadata yt-dlp writes for it.
#pragma once

#include "models/subtitle_track.h"
#include "services/bundled_tools.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace tessaro {

class SubtitleCatalog {
public:
    explicit SubtitleCatalog(BundledTools tools);
    virtual ~SubtitleCatalog();

    // `url` is any link form YouTubeLink::parse accepts. Yields the sorted track list.
    virtual QCoro::Task<SubtitleTrackList> load(QString url);
    // Stops every load in progress; later loads fail with "Subtitle loading was stopped.".
    virtual void dispose();

protected:
    SubtitleCatalog() = default; // for test doubles

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tessaro
