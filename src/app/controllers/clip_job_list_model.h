// The job queue in queue order, and its view as a list model: one row per job, changed in place
// so that a job card keeps its identity while other jobs come and go. Only the controller
// changes the jobs; the view may set whether a job's error or warning block is open, which lives
// here by job id because list delegates are destroyed when they scroll out of view.
#pragma once

#include "models/clip_job.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class ClipJobListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the job queue.")

public:
    enum Role {
        JobIdRole = Qt::UserRole + 1,
        StatusRole, // ClipJobStatus as its index
        StatusNameRole,
        StatusWordRole,
        ProgressRole, // a number from 0 to 1, or undefined when indeterminate
        ErrorRole,    // empty when there is none, as for the other optional texts
        WarningRole,
        OutputPathRole,
        VideoIdRole,
        UrlRole,
        StartSecondsRole,
        EndSecondsRole,
        StartTextRole, // formatTimestamp of the start, the end and the length
        EndTextRole,
        LengthTextRole,
        QualityLabelRole,
        IncludeSubtitlesRole,
        SubtitleLabelsRole,
        SubtitleSummaryRole,
        RunningRole,
        FinishedRole,
        CanRetryRole,
        CanRemoveRole,
        StatusTextRole, // the status word with the percentage while running
        ErrorHeadRole,  // the first line of the error, as a closed block shows it
        WarningHeadRole,
        OutputLabelRole, // the saved clip's path as shown: its portal suffix when it has one
        CanCopyPathRole,
        ErrorOpenRole, // settable: the error block is open
        WarningOpenRole,
    };
    Q_ENUM(Role)

    explicit ClipJobListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Only the open state of the error and warning blocks can be set.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    [[nodiscard]] const QList<ClipJobPtr> &jobs() const { return m_jobs; }
    [[nodiscard]] qsizetype indexOf(const ClipJob *job) const;
    [[nodiscard]] ClipJobPtr findById(const QString &id) const;

    void append(ClipJobPtr job);
    // By identity; false when the job is not in the queue.
    bool remove(const ClipJob *job);
    // Removes every completed or failed job, keeping the order of the others.
    qsizetype removeFinished();
    // The job's fields changed. A block whose message went away is closed, so that it starts
    // closed when a message comes back (after a retry).
    void refresh(const ClipJob *job);

    // The text under a job's status: which subtitles the request asked for.
    [[nodiscard]] static QString subtitleSummary(const ClipRequest &request);

private:
    void forgetOpenBlocks(const QString &jobId);

    QList<ClipJobPtr> m_jobs;
    // Ids of the jobs whose error or warning block is open.
    QSet<QString> m_openErrors;
    QSet<QString> m_openWarnings;
};

} // namespace tessaro
