// Makes one clip from one request: output-folder check, work folder, cached or downloaded
// source, probe, end-time check, subtitles, encoding and delivery, clean-up.
#pragma once

#include "domain/clip_request.h"
#include "domain/yt_dlp_refusal.h"
#include "services/tools/bundled_tools.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaro {

class PipelineState;
class YtDlp;

class ClipPipeline {
public:
    // encoding: false while the source is obtained, true while the clip is cut.
    using ProgressCallback = std::function<void(bool encoding, std::optional<double> fraction)>;
    using WarningCallback = std::function<void(const QString &message)>;
    using TitleCallback = std::function<void(const QString &title)>;

    // What a run reports while it works; any member may be left empty.
    struct Observer {
        ProgressCallback progress;
        WarningCallback warning;
        // The video's title, once, as soon as the download (or the cached source) names it.
        TitleCallback title;
        // A subtitle pass that yt-dlp failed or YouTube cut short (the run goes on; a warning
        // says so too).
        std::function<void(const YtDlpRefusalNote &refusal)> subtitlePassFailed;
    };

    // `cacheLocation` as for SourceCache: empty means the platform's per-user cache folder.
    // Every yt-dlp call of the runs goes through `ytDlp`.
    explicit ClipPipeline(std::shared_ptr<YtDlp> ytDlp, QString cacheLocation = {});
    // With a yt-dlp of its own over `tools`.
    explicit ClipPipeline(BundledTools tools, QString cacheLocation = {});
    virtual ~ClipPipeline();

    // Yields the full path of the delivered clip. Raises a failure when the clip cannot be made.
    virtual QCoro::Task<QString> run(ClipRequestPtr request, Observer observer);
    virtual QCoro::Task<void> pruneCache();
    virtual QCoro::Task<void> clearCache();
    // Stops the runs in progress: each kills its running tool, removes what it made and ends
    // with "Processing was stopped."; later runs start as usual. Synchronous.
    virtual void stopRuns();
    // Stops for good: the runs in progress as stopRuns() does, and every later one at once.
    // Synchronous.
    virtual void dispose();

protected:
    ClipPipeline() = default; // for test doubles

private:
    std::shared_ptr<YtDlp> m_ytDlp;
    QString m_cacheLocation;
    // The cache maintenance's state, whose stop flag is also the pipeline's stop for good.
    std::shared_ptr<PipelineState> m_state;
    // Each run has a state of its own, so that it can be stopped alone; the run holds it, and it
    // may outlive the pipeline object.
    std::vector<std::weak_ptr<PipelineState>> m_runs;
};

} // namespace tessaro
