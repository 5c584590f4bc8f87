// A validated clip to make, parsed from what the user typed into the clip form. Parsing raises
// FormatFailure with the message the form shows.
#pragma once

#include "domain/subtitle_track.h"
#include "domain/time_text.h"
#include "domain/video_quality.h"
#include "domain/youtube_link.h"

#include <QString>

#include <memory>

namespace tessaro {

// Immutable once built; shared by reference (ClipRequestPtr) between a job, the controller and
// the pipeline.
class ClipRequest {
public:
    struct Fields {
        QString url;
        QString start;
        QString end;
        QString outputDirectory;
        VideoQuality quality = VideoQuality::best;
        bool includeSubtitles = false;
        SubtitleTrackList subtitleTracks;
    };

    // Checks the form's texts in the form's order; the first failure wins. Raises FormatFailure.
    [[nodiscard]] static std::shared_ptr<const ClipRequest> parse(const Fields &fields);

    [[nodiscard]] const QString &videoId() const { return m_videoId; }
    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] const QString &outputDirectory() const { return m_outputDirectory; }
    [[nodiscard]] qint64 startSeconds() const { return m_startSeconds; }
    [[nodiscard]] qint64 endSeconds() const { return m_endSeconds; }
    [[nodiscard]] bool includeSubtitles() const { return m_includeSubtitles; }
    [[nodiscard]] const SubtitleTrackList &subtitleTracks() const { return m_subtitleTracks; }
    [[nodiscard]] VideoQuality quality() const { return m_quality; }

    // For tests and fakes that need a request without going through the form's texts. The caller
    // keeps the invariants (start < end, absolute folder, no duplicate tracks).
    ClipRequest(QString videoId, QString url, QString outputDirectory, qint64 startSeconds,
                qint64 endSeconds, bool includeSubtitles, SubtitleTrackList subtitleTracks,
                VideoQuality quality);

private:
    QString m_videoId;
    QString m_url;
    QString m_outputDirectory;
    qint64 m_startSeconds = 0;
    qint64 m_endSeconds = 0;
    bool m_includeSubtitles = false;
    SubtitleTrackList m_subtitleTracks;
    VideoQuality m_quality = VideoQuality::best;
};

using ClipRequestPtr = std::shared_ptr<const ClipRequest>;

} // namespace tessaro
