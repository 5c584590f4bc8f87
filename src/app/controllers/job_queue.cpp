#include "controllers/job_queue.h"

#include "services/ytdlp/yt_dlp.h"
#include "services/ytdlp/yt_dlp_trouble.h"
#include "support/detached_task.h"
#include "support/error_text.h"
#include "support/failures.h"

#include <QCoroFuture>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

// The coroutines here await named tasks and futures only: g++ 12 destroys some non-trivial
// temporaries of a co_await expression twice (callbacks, copied arguments).

namespace tessaro {

JobQueue::JobQueue(PipelineSource pipeline, CacheMaintenance *cache, ToolUpdates *tools,
                   QObject *parent)
    : QObject(parent), m_pipeline(std::move(pipeline)), m_cache(cache), m_tools(tools),
      m_model(new ClipJobListModel(this)) {
    m_announcer.watch([this] { return jobCount(); }, [this] { Q_EMIT jobCountChanged(); });
    m_announcer.watch([this] { return hasFinishedJobs(); },
                      [this] { Q_EMIT hasFinishedJobsChanged(); });
    m_announcer.watch([this] { return unfinishedCount(); },
                      [this] { Q_EMIT unfinishedCountChanged(); });
    m_announcer.watch([this] { return m_draining; },
                      [this] {
                          m_cache->setQueueBusy(m_draining);
                          Q_EMIT drainingChanged();
                      });
}

bool JobQueue::hasFinishedJobs() const {
    const QList<ClipJobPtr> &queue = m_model->jobs();
    return std::any_of(queue.begin(), queue.end(),
                       [](const ClipJobPtr &job) { return isFinished(job->status); });
}

int JobQueue::unfinishedCount() const {
    const QList<ClipJobPtr> &queue = m_model->jobs();
    return int(std::count_if(queue.begin(), queue.end(),
                             [](const ClipJobPtr &job) { return !isFinished(job->status); }));
}

ClipJobPtr JobQueue::nextQueued() const {
    for (const ClipJobPtr &job : m_model->jobs()) {
        if (job->status == ClipJobStatus::queued)
            return job;
    }
    return nullptr;
}

void JobQueue::update(const std::function<void()> &change, const ClipJob *changedJob) {
    change();
    if (changedJob)
        m_model->refresh(changedJob);
    if (m_disposed)
        return;
    m_announcer.announce();
    Q_EMIT changed();
}

void JobQueue::add(ClipRequestPtr request) {
    if (m_disposed || !request)
        return;
    update([&] {
        ++m_jobCounter;
        m_model->append(
            std::make_shared<ClipJob>(QString::number(m_jobCounter), std::move(request)));
    });
    startDrain();
}

void JobQueue::retry(const ClipJobPtr &job) {
    if (m_disposed || !job || m_model->indexOf(job.get()) < 0 || !canRetry(job->status))
        return;
    update([&] { job->resetForRetry(); }, job.get());
    startDrain();
}

void JobQueue::remove(const ClipJobPtr &job) {
    if (m_disposed || !job || isRunning(job->status) || m_model->indexOf(job.get()) < 0)
        return;
    update([&] { m_model->remove(job.get()); });
}

void JobQueue::stop(const ClipJobPtr &job) {
    if (m_disposed || !job || !isRunning(job->status) || !m_running || m_stopping)
        return;
    m_stopping = job.get();
    m_running->stopRuns();
    m_rateLimitWait.finish();
}

void JobQueue::dispose() {
    m_disposed = true;
    m_rateLimitWait.finish();
}

void JobQueue::clearFinished() {
    if (m_disposed)
        return;
    update([&] { m_model->removeFinished(); });
}

void JobQueue::startDrain() {
    startDetached(drain(), "Clip queue");
}

QCoro::Task<void> JobQueue::drain() {
    if (m_disposed || m_draining || m_cache->isRunning())
        co_return;
    if (!m_cache->isInitialized()) {
        // The first prune starts the loop again when it ends.
        m_cache->initialize();
        co_return;
    }
    update([&] { m_draining = true; });
    const QPointer<JobQueue> self(this);
    try {
        while (!m_disposed && nextQueued()) {
            // An update of yt-dlp goes first: the queue waits for it, and it waits for the job
            // that runs.
            QCoro::Task<std::optional<YtDlp::Turn>> entering = m_tools->enterYtDlpUse();
            const std::optional<YtDlp::Turn> turn = co_await std::move(entering);
            if (!turn || !self)
                co_return;
            if (m_disposed)
                break;
            // Every job starts right after a fresh prune; a failing prune only records
            // cacheError.
            const QFuture<void> prune = m_cache->prune().future();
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
        if (self)
            update([&] { m_draining = false; });
        throw;
    }
    update([&] { m_draining = false; });
}

QCoro::Task<QString> JobQueue::runPipeline(ClipJobPtr job,
                                           std::shared_ptr<bool> subtitlePassFailed) {
    const QPointer<JobQueue> self(this);
    // Held by this frame: the run must be able to finish even if the queue is deleted.
    const std::shared_ptr<ClipPipeline> runner = m_pipeline();
    m_running = runner;
    ClipPipeline::Observer observer;
    observer.progress = [self, job](bool encoding, std::optional<double> fraction) {
        if (self)
            self->onJobProgress(job, encoding, fraction);
    };
    observer.warning = [self, job](const QString &message) {
        if (self)
            self->onJobWarning(job, message);
    };
    observer.subtitlePassFailed = [subtitlePassFailed](const YtDlpRefusalNote &refusal) {
        if (mayBeOutdatedYtDlp(refusal.kind))
            *subtitlePassFailed = true;
    };
    observer.title = [self, job](const QString &title) {
        if (self)
            self->onJobTitle(job, title);
    };
    QCoro::Task<QString> run = runner->run(job->request, std::move(observer));
    co_return co_await std::move(run);
}

QCoro::Task<void> JobQueue::runJob(ClipJobPtr job) {
    update([&] { job->status = ClipJobStatus::downloading; }, job.get());

    const QPointer<JobQueue> self(this);
    std::optional<QString> outputPath;
    std::exception_ptr failure;
    const auto subtitlePassFailed = std::make_shared<bool>(false);
    for (bool waited = false;; waited = true) {
        failure = nullptr;
        try {
            QCoro::Task<QString> run = runPipeline(job, subtitlePassFailed);
            outputPath = co_await std::move(run);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || m_disposed)
            co_return; // the application is closing; the job is left as it was
        // YouTube's limit on requests lifts after a while: the job waits once and tries again by
        // itself. A second refusal ends it, so that nobody hammers a limit that stays.
        const std::optional<YtDlpTrouble> trouble = ytDlpTroubleOf(failure);
        const bool tooManyRequests = trouble && trouble->call == YtDlpCall::download &&
                                     trouble->refusal.kind == YtDlpRefusal::tooManyRequests;
        if (waited || m_stopping == job.get() || !tooManyRequests)
            break;
        onJobWarning(job, tr("YouTube is limiting requests from your connection; trying again "
                             "in a minute."));
        update(
            [&] {
                job->status = ClipJobStatus::waiting;
                job->progress.reset();
            },
            job.get());
        m_rateLimitWait = AsyncOperation::started();
        QTimer::singleShot(m_rateLimitDelay, this,
                           [wait = m_rateLimitWait]() mutable { wait.finish(); });
        const QFuture<void> waiting = m_rateLimitWait.future();
        co_await waiting;
        if (!self || m_disposed)
            co_return;
        if (m_stopping == job.get())
            break; // stopped while it waited: `failure` still holds the refusal
        update([&] { job->status = ClipJobStatus::downloading; }, job.get());
    }
    m_running.reset();
    // A run that ended despite the stop (it was already past its last step) keeps its clip.
    const bool stopped = std::exchange(m_stopping, nullptr) == job.get() && failure;
    // The job shows its end at once; a hint that needs yt-dlp's version (a read that can take
    // seconds) joins it as a warning once known, before the next job starts.
    update(
        [&] {
            if (stopped) {
                job->progress.reset();
                job->status = ClipJobStatus::stopped;
            } else if (failure) {
                job->error = errorText(failure);
                job->refusal = ytDlpRefusalOf(failure);
                job->progress.reset();
                job->status = ClipJobStatus::failed;
            } else {
                job->outputPath = outputPath;
                job->progress = 1.0;
                job->status = ClipJobStatus::completed;
            }
        },
        job.get());
    Q_EMIT jobFinished(job);
    if (stopped)
        co_return;
    // An old yt-dlp is the usual reason why it stops working with the video service.
    if (mayBeOutdatedYtDlp(failure) || *subtitlePassFailed) {
        QCoro::Task<std::optional<QString>> reading = m_tools->oldYtDlpHintNow();
        const std::optional<QString> hint = co_await std::move(reading);
        if (!self || m_disposed)
            co_return;
        if (hint) {
            onJobWarning(job, *hint);
            Q_EMIT toolHintAdded(job->id, *hint);
        }
    }
}

void JobQueue::onJobProgress(const ClipJobPtr &job, bool encoding, std::optional<double> fraction) {
    if (m_disposed)
        return;
    update(
        [&] {
            job->status = encoding ? ClipJobStatus::cutting : ClipJobStatus::downloading;
            job->progress = fraction;
        },
        job.get());
}

void JobQueue::onJobTitle(const ClipJobPtr &job, const QString &title) {
    if (m_disposed)
        return;
    update([&] { job->title = title; }, job.get());
}

void JobQueue::onJobWarning(const ClipJobPtr &job, const QString &message) {
    if (m_disposed)
        return;
    update(
        [&] { job->warning = keepTail(job->warning ? *job->warning + u'\n' + message : message); },
        job.get());
}

} // namespace tessaro
