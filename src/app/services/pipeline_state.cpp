/*
 * Gives the parts of the pipeline one shared stop flag, set on disposal, and hands a run's events
 * to those observer callbacks that are set.
 */
#include "services/pipeline_state.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace tessaro {

PipelineState::PipelineState(BundledTools tools, QString cacheLocation)
    : tools(std::move(tools)), stop(std::make_shared<std::atomic<bool>>(false)),
      cache(std::move(cacheLocation), stop) {}

void PipelineState::ensureRunning() const {
    fileWork::ensureRunning(stop);
}

void PipelineState::dispose() {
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

void ClipRun::nameTitle(const QString &title) {
    // The order of the tests matters: an empty title returns before the exchange, so it does not
    // use up the one report a run makes.
    if (title.isEmpty() || std::exchange(m_titled, true))
        return;
    if (observer.title)
        observer.title(title);
}

QString nativePath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

} // namespace tessaro
