// Makes one clip from one request: output-folder check, work folder, cached or downloaded
// source, probe, end-time check, subtitles, encoding and delivery, clean-up.
#pragma once

#include "models/clip_request.h"
#include "services/bundled_tools.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

class ClipPipeline {
public:
    // encoding: false while the source is obtained, true while the clip is cut.
    using ProgressCallback = std::function<void(bool encoding, std::optional<double> fraction)>;
    using WarningCallback = std::function<void(const QString &message)>;

    explicit ClipPipeline(BundledTools tools);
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
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tessaro
