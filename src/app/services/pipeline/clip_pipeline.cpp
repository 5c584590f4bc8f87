#include "services/pipeline/clip_pipeline.h"

#include "domain/video_facts.h"
#include "services/pipeline/clip_encoder.h"
#include "services/pipeline/clip_subtitles.h"
#include "services/pipeline/pipeline_state.h"
#include "services/pipeline/source_download.h"
#include "services/pipeline/source_probe.h"
#include "services/pipeline/work_folders.h"
#include "support/error_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ClipPipelineTexts {
    Q_DECLARE_TR_FUNCTIONS(ClipPipeline)
};

QCoro::Task<void> checkOutputFolder(QString folder) {
    auto probe = [folder] {
        try {
            fileWork::makePath(folder);
            fileWork::removeRecursively(fileWork::makeUniqueFolder(folder, u".yt-clip-check-"_s));
        } catch (const FileSystemFailure &caught) {
            //: %1 is what failed in the folder ("Creation failed").
            throw FileSystemFailure(
                ClipPipelineTexts::tr("Cannot write to the output folder. Use the folder button "
                                      "to choose a writable folder and grant access, then "
                                      "create the clip again. %1")
                    .arg(caught.message()),
                nativePath(folder), caught.osError(), caught.reason());
        }
    };
    co_await fileWork::offThread(std::move(probe));
}

QCoro::Task<void> removeFolder(QString folder) {
    auto remove = [folder] { fileWork::removeRecursively(folder); };
    co_await fileWork::offThread(std::move(remove));
}

// Reuses a fresh cached source; any problem with it means a warning and a new download.
QCoro::Task<std::optional<SourceRecord>> cachedSource(PipelineStatePtr state, ClipRunPtr run) {
    const QString videoId = run->request->videoId();
    const QString qualityName = name(run->request->quality());
    std::optional<SourceCache::Entry> entry;
    std::optional<SourceRecord> source;
    std::exception_ptr failure;
    try {
        entry = co_await state->cache.find(videoId, qualityName);
        state->ensureRunning();
        if (entry) {
            SourceRecord probed = co_await probeSource(state, entry->folder);
            state->ensureRunning();
            co_await state->cache.touch(entry->folder);
            source = probed;
            run->nameTitle(readVideoTitle(entry->folder));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (entry)
            run->sourceLock = entry->lock;
        co_return source;
    }

    state->ensureRunning();
    //: %1 is the failure.
    run->warn(ClipPipelineTexts::tr("Source cache unavailable or unusable; downloading again. %1")
                  .arg(failureDescription(failure)));
    if (entry) {
        std::exception_ptr removal;
        try {
            co_await state->cache.invalidate(entry->folder);
        } catch (...) {
            removal = std::current_exception();
        }
        if (removal)
            //: %1 is the failure.
            run->warn(ClipPipelineTexts::tr("Could not remove unusable cached source. %1")
                          .arg(failureDescription(removal)));
    }
    // The entry's lock goes with it, so that the download can be stored in its place.
    co_return std::nullopt;
}

void checkEndTime(const ClipRequest &request, const SourceRecord &source) {
    if (!source.duration || !std::isfinite(*source.duration))
        return;
    // Half a second of slack: the reported duration may fall just short of the last frame.
    if (double(request.endSeconds()) > *source.duration + 0.5) {
        const auto whole = qint64(std::floor(*source.duration));
        throw FormatFailure(endPastVideoMessage(whole));
    }
}

// Steps 4 to 9 of a run: everything between making the work folder and removing it.
QCoro::Task<QString> makeClip(PipelineStatePtr state, ClipRunPtr run) {
    state->ensureRunning();
    run->progress(false, std::nullopt);

    std::optional<SourceRecord> source = co_await cachedSource(state, run);
    state->ensureRunning();
    if (!source) {
        SourceRecord downloaded = co_await downloadSource(state, run);
        source = downloaded;
    }

    state->ensureRunning();
    checkEndTime(*run->request, *source);

    const QList<SubtitleRecord> subtitles = co_await fetchSubtitles(state, run);
    const QString output = co_await encodeAndDeliver(state, run, *source, subtitles);
    state->ensureRunning();
    co_return output;
}

// Removes the run's work folder. A file-system failure only warns (and not at all after a stop);
// any other failure is handed back for the caller to raise at the right moment.
struct Deferred {
    std::exception_ptr failure;
};

QCoro::Task<Deferred> removeWorkFolder(PipelineStatePtr state, ClipRunPtr run) {
    Deferred other;
    try {
        co_await removeFolder(run->workFolder);
    } catch (const FileSystemFailure &caught) {
        if (!state->stopped())
            //: %1 is the folder, %2 what failed.
            run->warn(ClipPipelineTexts::tr("Could not remove temporary directory %1: %2")
                          .arg(nativePath(run->workFolder), caught.message()));
    } catch (...) {
        other.failure = std::current_exception();
    }
    co_return other;
}

// After a failure: the work folder goes, and so does an output file that is not complete.
QCoro::Task<void> cleanUpAfterFailure(PipelineStatePtr state, ClipRunPtr run) {
    auto removal = removeWorkFolder(state, run);
    const std::exception_ptr replacement = (co_await std::move(removal)).failure;
    if (run->output && (!run->delivered || state->stopped())) {
        std::exception_ptr removal;
        try {
            co_await removeFolder(*run->output);
        } catch (...) {
            removal = std::current_exception();
        }
        // A half-written clip left behind must not go unnoticed.
        if (removal && !state->stopped())
            //: %1 is the clip's file, %2 the failure.
            run->warn(ClipPipelineTexts::tr("Could not remove unfinished clip %1: %2")
                          .arg(nativePath(*run->output), failureDescription(removal)));
    }
    if (replacement)
        std::rethrow_exception(replacement);
}

QCoro::Task<QString> runClip(PipelineStatePtr state, ClipRequestPtr request,
                             ClipPipeline::Observer observer) {
    state->ensureRunning();
    co_await checkOutputFolder(request->outputDirectory());

    auto makeWorkFolder = [parent = QDir::tempPath()] { return workFolders::create(parent); };
    auto run = std::make_shared<ClipRun>();
    run->request = request;
    run->observer = std::move(observer);
    workFolders::WorkFolder workFolder = co_await fileWork::offThread(std::move(makeWorkFolder));
    run->workFolder = workFolder.path;
    // Held until the run is over, its files in the work and output folders gone or delivered.
    const std::shared_ptr<QLockFile> runLock = std::move(workFolder.lock);

    QString output;
    std::exception_ptr failure;
    try {
        output = co_await makeClip(state, run);
    } catch (...) {
        failure = std::current_exception();
    }
    run->sourceLock.reset();
    if (failure) {
        co_await cleanUpAfterFailure(state, run);
        std::rethrow_exception(failure);
    }

    auto workFolderRemoval = removeWorkFolder(state, run);
    const std::exception_ptr removal = (co_await std::move(workFolderRemoval)).failure;
    if (state->stopped()) {
        // A stop that arrived while the work folder went takes the delivered clip with it, and
        // the run then reports the stop rather than a path that no longer exists.
        std::exception_ptr ignored;
        try {
            co_await removeFolder(output);
        } catch (...) {
            ignored = std::current_exception();
        }
        if (removal)
            std::rethrow_exception(removal);
        state->ensureRunning();
    }
    if (removal)
        std::rethrow_exception(removal);
    co_return nativePath(output);
}

} // namespace

ClipPipeline::ClipPipeline(std::shared_ptr<YtDlp> ytDlp, QString cacheLocation)
    : m_ytDlp(std::move(ytDlp)), m_cacheLocation(std::move(cacheLocation)),
      m_state(std::make_shared<PipelineState>(m_ytDlp, m_cacheLocation)) {}

ClipPipeline::ClipPipeline(BundledTools tools, QString cacheLocation)
    : ClipPipeline(std::make_shared<YtDlp>(std::move(tools)), std::move(cacheLocation)) {}

ClipPipeline::~ClipPipeline() = default;

QCoro::Task<QString> ClipPipeline::run(ClipRequestPtr request, Observer observer) {
    auto state = std::make_shared<PipelineState>(m_ytDlp, m_cacheLocation);
    if (m_state->stopped())
        state->dispose();
    std::erase_if(m_runs, [](const std::weak_ptr<PipelineState> &run) { return run.expired(); });
    m_runs.push_back(state);
    return runClip(std::move(state), std::move(request), std::move(observer));
}

QCoro::Task<void> ClipPipeline::pruneCache() {
    return m_state->cache.prune();
}

QCoro::Task<void> ClipPipeline::clearCache() {
    return m_state->cache.clear();
}

void ClipPipeline::stopRuns() {
    for (const std::weak_ptr<PipelineState> &run : std::exchange(m_runs, {})) {
        if (const std::shared_ptr<PipelineState> state = run.lock())
            state->dispose();
    }
}

void ClipPipeline::dispose() {
    if (m_state)
        m_state->dispose();
    stopRuns();
}

} // namespace tessaro
