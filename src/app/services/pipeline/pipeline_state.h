// What a run works with: the tools, its one tool runner, the source cache and its stop flag
// (the pipeline's maintenance has one too). Runs hold it by shared pointer, so that a run
// suspended in a wait never touches a pipeline that has gone away; pool threads read the stop
// flag directly.
#pragma once

#include "domain/clip_request.h"
#include "services/pipeline/clip_pipeline.h"
#include "services/pipeline/source_cache.h"
#include "services/system/file_work.h"
#include "services/tools/bundled_tools.h"
#include "services/tools/tool_process.h"
#include "services/ytdlp/yt_dlp.h"
#include "support/error_text.h"

#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace tessaro {

// Which file supplies the video stream, which the audio stream (the same path when one file has
// both), and the video file's duration in seconds.
struct SourceRecord {
    QString video;
    QString audio;
    std::optional<double> duration;
};

// One usable subtitle track. `path` is the file the encoder reads: the track's cues, cut to the
// clip's range and shifted so that the clip's start is time zero.
struct SubtitleRecord {
    QString language;
    QString path;
    QString title;
};

class PipelineState {
public:
    PipelineState(std::shared_ptr<YtDlp> ytDlp, QString cacheLocation);
    // With a yt-dlp of its own over `tools`.
    PipelineState(BundledTools tools, QString cacheLocation);

    [[nodiscard]] bool stopped() const { return stop->load(); }
    // Raises StoppedFailure("Processing was stopped.") once stopped.
    void ensureRunning() const;
    void dispose();

    // Every yt-dlp call of the run goes through it, on the run's own runner.
    const std::shared_ptr<YtDlp> ytDlp;
    const BundledTools tools;
    const fileWork::StopFlag stop;
    ToolProcess process;
    SourceCache cache;
};

using PipelineStatePtr = std::shared_ptr<PipelineState>;

// What one run knows about itself; the clean-up reads the output fields.
struct ClipRun {
    ClipRequestPtr request;
    ClipPipeline::Observer observer;
    QString workFolder;
    // The file in the output folder: the partial clip while it is written, then the clip.
    std::optional<QString> output;
    // True once the clip has its name and the stop check after that has passed.
    bool delivered = false;
    // Held while the run reads a cached source, so that other processes leave it alone.
    SourceCache::EntryLock sourceLock;

    void progress(bool encoding, std::optional<double> fraction) const;
    void warn(const QString &message) const;
    // A subtitle pass that yt-dlp failed or YouTube cut short.
    void subtitlePassFailed(const YtDlpRefusalNote &refusal) const;
    // Reports the title once; an empty one is not reported.
    void nameTitle(const QString &title);

private:
    bool m_titled = false;
};

using ClipRunPtr = std::shared_ptr<ClipRun>;

// A path as the tools and the user see it.
[[nodiscard]] QString nativePath(const QString &path);

} // namespace tessaro
