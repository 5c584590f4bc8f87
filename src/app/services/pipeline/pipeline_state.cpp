/*
 * Implements the stop and the reporting that a run's steps share: one flag reaches the cache and
 * the stop checks, and ClipRun forwards to whichever observer callbacks are set.
 */
#include "services/pipeline/pipeline_state.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace tessaro {

// Members initialise in declaration order, so `tools` reads this->ytDlp (the parameter is already
// moved from) and `stop` exists before the cache takes it.
PipelineState::PipelineState(std::shared_ptr<YtDlp> ytDlp, QString cacheLocation)
    : ytDlp(std::move(ytDlp)), tools(this->ytDlp->tools()),
      stop(std::make_shared<std::atomic<bool>>(false)), cache(std::move(cacheLocation), stop) {}

PipelineState::PipelineState(BundledTools tools, QString cacheLocation)
    : PipelineState(std::make_shared<YtDlp>(std::move(tools)), std::move(cacheLocation)) {}

void PipelineState::ensureRunning() const {
    fileWork::ensureRunning(stop);
}

void PipelineState::dispose() {
    // The flag comes first, so code that resumes when the tool ends already sees the stop.
    stop->store(true);
    process.dispose();
}

void ClipRun::progress(bool encoding, std::optional<double> fraction) const {
    if (observer.progress)
        observer.progress(encoding, fraction);
}

void ClipRun::warn(const QString &message) const {
    if (observer.warning)
        observer.warning(message);
}

void ClipRun::subtitlePassFailed(const YtDlpRefusalNote &refusal) const {
    if (observer.subtitlePassFailed)
        observer.subtitlePassFailed(refusal);
}

void ClipRun::nameTitle(const QString &title) {
    // An empty title returns before the exchange, so it does not use up the single report.
    if (title.isEmpty() || std::exchange(m_titled, true))
        return;
    if (observer.title)
        observer.title(title);
}

QString nativePath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

} // namespace tessaro
