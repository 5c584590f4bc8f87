#include "controllers/clip_controller.h"

#include "controllers/error_text.h"
#include "services/clip_pipeline.h"
#include "services/output_folder_preferences.h"
#include "services/subtitle_catalog.h"
#include "services/yt_dlp_trouble.h"

#include <QCoroFuture>
#include <QDebug>
#include <QScopeGuard>
#include <QTimer>

using namespace Qt::StringLiterals;

// The coroutines of the controller await named tasks and futures only: g++ 12 destroys some
// non-trivial temporaries of a co_await expression twice (callbacks, copied arguments).

namespace tessaro {

ClipController::ClipController(QObject *parent) : ClipController(Services{}, parent) {}

ClipController::ClipController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_jobQueue(new ClipJobListModel(this)),
      m_tools(m_services.tools ? *m_services.tools : BundledTools()) {
    m_subtitleTrackModel = new SubtitleTrackListModel(this);
    m_selectedSubtitleTrackModel = new SubtitleTrackListModel(this);
    m_preferences = m_services.preferences ? std::move(m_services.preferences)
                                           : std::make_unique<OutputFolderPreferences>();
}

ClipController::~ClipController() {
    dispose();
}

void ClipController::notify() {
    if (m_disposed)
        return;
    // The models first, so that whoever reacts to the notification finds them current.
    updateSubtitleModels();
    Q_EMIT changed();
}

std::shared_ptr<ClipPipeline> ClipController::pipeline() {
    if (!m_pipeline) {
        m_pipeline = m_services.makePipeline ? m_services.makePipeline(m_tools)
                                             : std::make_unique<ClipPipeline>(m_tools);
    }
    return m_pipeline;
}

std::shared_ptr<SubtitleCatalog> ClipController::subtitleCatalog() {
    if (!m_subtitleCatalog) {
        m_subtitleCatalog = m_services.makeCatalog ? m_services.makeCatalog(m_tools)
                                                   : std::make_unique<SubtitleCatalog>(m_tools);
    }
    return m_subtitleCatalog;
}

QList<ClipJobPtr> ClipController::jobs() const {
    return m_jobQueue->jobs();
}

bool ClipController::hasFinishedJobs() const {
    const QList<ClipJobPtr> &queue = m_jobQueue->jobs();
    return std::any_of(queue.begin(), queue.end(),
                       [](const ClipJobPtr &job) { return isFinished(job->status); });
}

void ClipController::add(ClipRequestPtr request) {
    if (m_disposed || !request)
        return;
    ++m_jobCounter;
    m_jobQueue->append(
        std::make_shared<ClipJob>(QString::number(m_jobCounter), std::move(request)));
    notify();
    startDrain();
}

void ClipController::retry(const ClipJobPtr &job) {
    if (m_disposed || !job || m_jobQueue->indexOf(job.get()) < 0 ||
        job->status != ClipJobStatus::failed)
        return;
    job->resetForRetry();
    m_jobQueue->refresh(job.get());
    notify();
    startDrain();
}

void ClipController::remove(const ClipJobPtr &job) {
    if (m_disposed || !job || isRunning(job->status))
        return;
    if (m_jobQueue->remove(job.get()))
        notify();
}

void ClipController::clearFinished() {
    if (m_disposed)
        return;
    m_jobQueue->removeFinished();
    notify();
}

void ClipController::retryJob(const QString &jobId) {
    retry(m_jobQueue->findById(jobId));
}

void ClipController::removeJob(const QString &jobId) {
    remove(m_jobQueue->findById(jobId));
}

void ClipController::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_cacheTimer)
        m_cacheTimer->stop();
    subtitleCatalog()->dispose();
    pipeline()->dispose();
    if (m_toolInventory)
        m_toolInventory->dispose();
    if (m_ytDlpUpdater)
        m_ytDlpUpdater->dispose();
    disconnect(this, &ClipController::changed, nullptr, nullptr);
    Q_EMIT disposedChanged();
}

// Nobody awaits the loop, so nothing may escape it unseen.
void ClipController::startDrain() {
    [](QPointer<ClipController> self) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> loop = self->drain();
            co_await std::move(loop);
        } catch (const std::exception &e) {
            qWarning("Clip queue stopped: %s", e.what());
        } catch (...) {
            qWarning("Clip queue stopped by an unknown failure.");
        }
    }(this);
}

QCoro::Task<void> ClipController::drain() {
    if (m_disposed || m_draining || m_cacheMaintenance)
        co_return;
    if (!m_cacheInitialized) {
        // The first prune calls drain again when it ends.
        initializeCache();
        co_return;
    }
    m_draining = true;
    const QPointer<ClipController> self(this);
    const auto nextQueued = [this]() -> ClipJobPtr {
        for (const ClipJobPtr &job : m_jobQueue->jobs()) {
            if (job->status == ClipJobStatus::queued)
                return job;
        }
        return nullptr;
    };
    try {
        while (!m_disposed && nextQueued()) {
            // An update of yt-dlp goes first: the queue waits for it, and it waits for the job
            // that runs.
            const std::shared_ptr<ToolUseGate> gate = m_ytDlpGate;
            QCoro::Task<bool> turn = enterYtDlpUse();
            if (!co_await std::move(turn))
                co_return;
            const auto leave = qScopeGuard([gate] { gate->leave(); });
            if (m_disposed)
                break;
            // Every job starts right after a fresh prune; a failing prune only records
            // cacheError.
            const QFuture<void> prune = maintainCache(false).future();
            co_await prune;
            if (!self)
                co_return;
            if (m_disposed)
                break;
            // The user may have removed jobs during the prune.
            const ClipJobPtr job = nextQueued();
            if (!job)
                break;
            QCoro::Task<void> run = runJob(job);
            co_await std::move(run);
            if (!self)
                co_return;
        }
    } catch (...) {
        if (self) {
            m_draining = false;
            notify();
        }
        throw;
    }
    m_draining = false;
    notify();
}

QCoro::Task<void> ClipController::runJob(ClipJobPtr job) {
    job->status = ClipJobStatus::downloading;
    m_jobQueue->refresh(job.get());
    notify();

    const QPointer<ClipController> self(this);
    std::optional<QString> outputPath;
    std::exception_ptr failure;
    const auto subtitlePassFailed = std::make_shared<bool>(false);
    try {
        // Held by this frame: the run must be able to finish even if the controller is deleted.
        const std::shared_ptr<ClipPipeline> runner = pipeline();
        ClipPipeline::ProgressCallback onProgress = [self, job](bool encoding,
                                                                std::optional<double> fraction) {
            if (self)
                self->onJobProgress(job, encoding, fraction);
        };
        ClipPipeline::WarningCallback onWarning = [self, job,
                                                   subtitlePassFailed](const QString &message) {
            if (isFailedSubtitlePass(message))
                *subtitlePassFailed = true;
            if (self)
                self->onJobWarning(job, message);
        };
        QCoro::Task<QString> run =
            runner->run(job->request, std::move(onProgress), std::move(onWarning));
        outputPath = co_await std::move(run);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_disposed)
        co_return; // the application is closing; the job is left as it was
    // An old yt-dlp is the usual reason why it stops working with the video service.
    if (isFailedDownload(failure) || *subtitlePassFailed) {
        QCoro::Task<std::optional<QString>> reading = oldYtDlpHintNow();
        const std::optional<QString> hint = co_await std::move(reading);
        if (!self || m_disposed)
            co_return;
        if (hint) {
            onJobWarning(job, *hint);
            Q_EMIT toolHintAdded(job->id, *hint);
        }
    }
    if (failure) {
        job->error = errorText(failure);
        job->progress.reset();
        job->status = ClipJobStatus::failed;
    } else {
        job->outputPath = outputPath;
        job->progress = 1.0;
        job->status = ClipJobStatus::completed;
    }
    m_jobQueue->refresh(job.get());
    notify();
}

void ClipController::onJobProgress(const ClipJobPtr &job, bool encoding,
                                   std::optional<double> fraction) {
    if (m_disposed)
        return;
    job->status = encoding ? ClipJobStatus::cutting : ClipJobStatus::downloading;
    job->progress = fraction;
    m_jobQueue->refresh(job.get());
    notify();
}

void ClipController::onJobWarning(const ClipJobPtr &job, const QString &message) {
    if (m_disposed)
        return;
    job->warning = keepTail(job->warning ? *job->warning + u'\n' + message : message);
    m_jobQueue->refresh(job.get());
    notify();
}

} // namespace tessaro
