// Makes one clip from one request: output-folder check, work folder, cached or downloaded
// source, probe, end-time check, subtitles, encoding and delivery, clean-up.
#pragma once

#include "domain/clip_request.h"
#include "services/bundled_tools.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

class PipelineState;

class ClipPipeline {
public:
    // encoding: false while the source is obtained, true while the clip is cut.
    using ProgressCallback = std::function<void(bool encoding, std::optional<double> fraction)>;
    using WarningCallback = std::function<void(const QString &message)>;

    // `cacheLocation` as for SourceCache: empty means the platform's per-user cache folder.
    explicit ClipPipeline(BundledTools tools, QString cacheLocation = {});
    virtual ~ClipPipeline();

    // Yields the full path of the delivered clip. Raises a failure when the clip cannot be made.
    virtual QCoro::Task<QString> run(ClipRequestPtr request, ProgressCallback onProgress,
                                     WarningCallback onWarning);
    virtual QCoro::Task<void> pruneCache();
    virtual QCoro::Task<void> clearCache();
    // Stops for good; a running tool is killed. Synchronous.
    virtual void dispose();

protected:
    ClipPipeline() = default; // for test doubles

private:
    // Shared with the runs in progress, which may outlive the pipeline object.
    std::shared_ptr<PipelineState> m_state;
};

} // namespace tessaro
