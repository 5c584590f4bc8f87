// The clip jobs in queue order and the loop that drains them: one job at a time, each started
// right after a fresh prune of the source cache and only while no update of yt-dlp runs.
#pragma once

#include "controllers/cache_maintenance.h"
#include "controllers/clip_job_list_model.h"
#include "controllers/tool_updates.h"
#include "domain/clip_job.h"
#include "services/pipeline/clip_pipeline.h"
#include "support/async_operation.h"
#include "support/change_announcer.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

class JobQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the job queue.")

    Q_PROPERTY(tessaro::ClipJobListModel *jobModel READ jobModel CONSTANT)
    Q_PROPERTY(int jobCount READ jobCount NOTIFY jobCountChanged)
    Q_PROPERTY(bool hasFinishedJobs READ hasFinishedJobs NOTIFY hasFinishedJobsChanged)
    Q_PROPERTY(bool draining READ isDraining NOTIFY drainingChanged)
    // Jobs queued or running: what closing the program would throw away.
    Q_PROPERTY(int unfinishedCount READ unfinishedCount NOTIFY unfinishedCountChanged)

public:
    using PipelineSource = std::function<std::shared_ptr<ClipPipeline>()>;

    JobQueue(PipelineSource pipeline, CacheMaintenance *cache, ToolUpdates *tools,
             QObject *parent = nullptr);

    // A copy in queue order; the jobs in it are the live ones.
    [[nodiscard]] QList<ClipJobPtr> jobs() const { return m_model->jobs(); }
    [[nodiscard]] ClipJobListModel *jobModel() const { return m_model; }
    [[nodiscard]] int jobCount() const { return int(m_model->jobs().size()); }
    [[nodiscard]] bool hasFinishedJobs() const;
    [[nodiscard]] bool isDraining() const { return m_draining; }
    [[nodiscard]] int unfinishedCount() const;

    void add(ClipRequestPtr request);
    void retry(const ClipJobPtr &job);
    void remove(const ClipJobPtr &job);
    // Stops a running job: its tool is stopped, what it made removed, and it ends as stopped;
    // the queue goes on with the next job.
    void stop(const ClipJobPtr &job);
    Q_INVOKABLE void clearFinished();
    // The queue view's actions, by job id.
    Q_INVOKABLE void retryJob(const QString &jobId) { retry(findById(jobId)); }
    Q_INVOKABLE void removeJob(const QString &jobId) { remove(findById(jobId)); }
    Q_INVOKABLE void stopJob(const QString &jobId) { stop(findById(jobId)); }
    [[nodiscard]] ClipJobPtr findById(const QString &jobId) const {
        return m_model->findById(jobId);
    }

    // Starts the loop unless it runs or something it waits for runs; it ends when no job is
    // queued.
    void startDrain();
    void dispose();
    // How long a job that YouTube refused for too many requests waits before its one more try
    // (a minute); tests shorten it.
    void setRateLimitDelay(std::chrono::milliseconds delay) { m_rateLimitDelay = delay; }

Q_SIGNALS:
    void jobCountChanged();
    void hasFinishedJobsChanged();
    void drainingChanged();
    void unfinishedCountChanged();
    // Once after every change of this object's state (a job's row included).
    void changed();
    // The hint about an old yt-dlp, also added to the job's warning text.
    void toolHintAdded(const QString &jobId, const QString &hint);
    // A job ran to its end: completed, failed or stopped (never for a job left by dispose()).
    void jobFinished(const tessaro::ClipJobPtr &job);

private:
    QCoro::Task<void> drain();
    QCoro::Task<void> runJob(ClipJobPtr job);
    // One run of the job through the pipeline; yields the clip's path.
    QCoro::Task<QString> runPipeline(ClipJobPtr job, std::shared_ptr<bool> subtitlePassFailed);
    [[nodiscard]] ClipJobPtr nextQueued() const;
    void onJobProgress(const ClipJobPtr &job, bool encoding, std::optional<double> fraction);
    void onJobWarning(const ClipJobPtr &job, const QString &message);
    void onJobTitle(const ClipJobPtr &job, const QString &title);
    // Applies a change (to the job `changedJob`, if any) and signals what it changed.
    void update(const std::function<void()> &change, const ClipJob *changedJob = nullptr);

    PipelineSource m_pipeline;
    CacheMaintenance *m_cache;
    ToolUpdates *m_tools;
    ClipJobListModel *m_model;
    bool m_draining = false;
    // The running job whose stop the user asked for.
    const ClipJob *m_stopping = nullptr;
    // The pipeline of the job that runs.
    std::shared_ptr<ClipPipeline> m_running;
    bool m_disposed = false;
    std::chrono::milliseconds m_rateLimitDelay = std::chrono::minutes(1);
    // The wait of a job that YouTube refused for too many requests; a stop or dispose() ends it.
    AsyncOperation m_rateLimitWait;
    ChangeAnnouncer m_announcer;
    quint64 m_jobCounter = 0;
};

} // namespace tessaro
