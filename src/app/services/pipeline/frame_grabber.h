// Single frames of a video as small pictures, for the form's view of where a clip starts and
// ends. ffmpeg seeks before it opens the input (-ss before -i), so that a local file is read at
// one spot and a stream over HTTP only from the nearest key frame on: a preview costs a small
// part of the video, never the whole of it.
#pragma once

#include "services/pipeline/source_cache.h"
#include "services/tools/bundled_tools.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tessaro {

class YtDlp;

class FrameGrabber {
public:
    // Pictures are this many pixels high, the width following the video's shape.
    static constexpr int pictureHeight = 180;

    // The stream address comes from `ytDlp` (with the user's cookies, which YouTube may want).
    FrameGrabber(std::shared_ptr<YtDlp> ytDlp, std::shared_ptr<SourceCache> cache);
    // With a yt-dlp of its own over `tools`.
    FrameGrabber(BundledTools tools, std::shared_ptr<SourceCache> cache);
    // Stops the tools still running, as dispose does.
    virtual ~FrameGrabber();

    // A source of the video already on disk (any quality), or none. The entry stays held while
    // the returned lock lives.
    struct LocalSource {
        QString file;
        SourceCache::EntryLock lock;
    };
    virtual QCoro::Task<std::optional<LocalSource>> cachedSource(QString videoId);
    // The media address of a small format of the video that holds a picture, from yt-dlp -g.
    virtual QCoro::Task<QString> streamUrl(QString watchUrl);
    // Writes the frame at `seconds` of `source` (a file or a media address) as a PNG to
    // `pngPath`. Raises ToolFailure when ffmpeg fails and FormatFailure when there is no frame
    // there (past the end).
    virtual QCoro::Task<void> grab(QString source, double seconds, QString pngPath);

    // Stops every tool in progress; later calls fail with "Processing was stopped.".
    virtual void dispose();

protected:
    FrameGrabber() = default; // for test doubles

private:
    struct Private;
    std::shared_ptr<Private> d;
};

// The arguments of ffmpeg for one frame (exposed for the tests that compare with ffmpeg's own).
[[nodiscard]] QStringList frameArguments(const QString &source, double seconds,
                                         const QString &pngPath);
// yt-dlp's format selector for previews: the smallest format with a picture, at least 240 lines
// high when there is one (storyboards have no video codec, so they never qualify).
inline constexpr auto previewFormat = "wv*[height>=240]/wv*/w";

} // namespace tessaro
