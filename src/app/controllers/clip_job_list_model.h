// The job queue in queue order, as a list model: one row per job, changed in place so that a job
// card keeps its identity while other jobs come and go. Only the controller changes the jobs.
#pragma once

#include "domain/clip_job.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class ClipJobListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the job queue.")

public:
    enum Role {
        JobIdRole = Qt::UserRole + 1,
        StatusRole,   // ClipJobStatus as its index
        ProgressRole, // a number from 0 to 1, or undefined when indeterminate
        ErrorRole,    // empty when there is none, as for the other optional texts
        WarningRole,
        OutputPathRole,
        VideoIdRole,
        StartTextRole, // formatTimestamp of the start, the end and the length
        EndTextRole,
        LengthTextRole,
        QualityLabelRole,
        SubtitleSummaryRole,
        RunningRole,
        CanRetryRole,
        CanRemoveRole,
        CanCopyPathRole,
        TitleRole, // the video's title, empty until known
        FailedRole,
        StoppedRole,
        CanStopRole,
        // Why yt-dlp failed: {"kind": YtDlpRefusal as its index, "browser": …}; undefined when
        // it did not.
        RefusalRole,
    };
    Q_ENUM(Role)

    explicit ClipJobListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<ClipJobPtr> &jobs() const { return m_jobs; }
    [[nodiscard]] qsizetype indexOf(const ClipJob *job) const;
    [[nodiscard]] ClipJobPtr findById(const QString &id) const;

    void append(ClipJobPtr job);
    // By identity; false when the job is not in the queue.
    bool remove(const ClipJob *job);
    // Removes every finished job (completed, failed or stopped), keeping the order of the others.
    qsizetype removeFinished();
    // The job's fields changed.
    void refresh(const ClipJob *job);

    // The text under a job's status: which subtitles the request asked for.
    [[nodiscard]] static QString subtitleSummary(const ClipRequest &request);

private:
    QList<ClipJobPtr> m_jobs;
};

} // namespace tessaro
