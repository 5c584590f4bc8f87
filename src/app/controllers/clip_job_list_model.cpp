/*
 * Presents the queue's jobs as rows that views read by role. The rows hold pointers to jobs, and
 * the texts and flags are worked out from the job and its request on each read, so nothing derived
 * is stored here. Adding and removing go through methods that announce the row change around the
 * edit of the list. A job changed in place is invisible to the model, so refresh() has to follow
 * such a change before views read the row again.
 */
#include "controllers/clip_job_list_model.h"

#include "controllers/row_runs.h"
#include "controllers/rows_on_language_change.h"

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// An absent text becomes an empty string, so views get a string either way and cannot tell absent
// from empty.
QString optionalText(const std::optional<QString> &text) {
    return text.value_or(QString());
}

} // namespace

// The queue's own view adds its texts (the state, the message heads) to these rows, and reads
// them again on this announcement too.
ClipJobListModel::ClipJobListModel(QObject *parent) : QAbstractListModel(parent) {
    // Translated texts such as the subtitle summary change with the language although no job does,
    // so the rows have to be announced again.
    reannounceRowsOnLanguageChange(this);
}

// A valid parent is a row, and rows have no children in this flat list.
int ClipJobListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_jobs.size());
}

QVariant ClipJobListModel::data(const QModelIndex &index, int role) const {
    // Rejects an invalid, foreign or out-of-range index, so the row below can be used without a
    // range check of its own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ClipJob &job = *m_jobs.at(index.row());
    const ClipRequest &request = *job.request;
    switch (role) {
    case Qt::DisplayRole:
    case JobIdRole:
        return job.id;
    case StatusRole:
        return int(job.status);
    case ProgressRole:
        // No progress yields an invalid value, which a view can tell from a progress of 0.
        return job.progress ? QVariant(*job.progress) : QVariant();
    case ErrorRole:
        return optionalText(job.error);
    case WarningRole:
        return optionalText(job.warning);
    case OutputPathRole:
        return optionalText(job.outputPath);
    case VideoIdRole:
        return request.videoId();
    case StartTextRole:
        return formatTimestamp(request.startSeconds());
    case EndTextRole:
        return formatTimestamp(request.endSeconds());
    case LengthTextRole:
        // The length is end minus start: a clip from 65 to 80 seconds formats 15 seconds.
        return formatTimestamp(request.endSeconds() - request.startSeconds());
    case QualityLabelRole:
        return label(request.quality());
    case SubtitleSummaryRole:
        return subtitleSummary(request);
    case RunningRole:
        return isRunning(job.status);
    case CanRetryRole:
        return canRetry(job.status);
    case CanRemoveRole:
        // Exact opposite of CanStopRole: a running job can be stopped but not removed.
        return !isRunning(job.status);
    case CanCopyPathRole:
        // Completed alone is not enough, because the path is optional.
        return job.status == ClipJobStatus::completed && job.outputPath.has_value();
    case TitleRole:
        return optionalText(job.title);
    case FailedRole:
        return job.status == ClipJobStatus::failed;
    case StoppedRole:
        return job.status == ClipJobStatus::stopped;
    case CanStopRole:
        return isRunning(job.status);
    case RefusalRole:
        if (!job.refusal)
            return {};
        return QVariantMap{{u"kind"_s, int(job.refusal->kind)},
                           {u"browser"_s, job.refusal->browser}};
    default:
        return {};
    }
}

// Views bind to these names, so a renamed entry breaks them at run time, and a new role needs an
// entry here as well as a case in data().
QHash<int, QByteArray> ClipJobListModel::roleNames() const {
    return {
        {JobIdRole, "jobId"},
        {StatusRole, "status"},
        {ProgressRole, "progress"},
        {ErrorRole, "error"},
        {WarningRole, "warning"},
        {OutputPathRole, "outputPath"},
        {VideoIdRole, "videoId"},
        {StartTextRole, "startText"},
        {EndTextRole, "endText"},
        {LengthTextRole, "lengthText"},
        {QualityLabelRole, "qualityLabel"},
        {SubtitleSummaryRole, "subtitleSummary"},
        {RunningRole, "running"},
        {CanRetryRole, "canRetry"},
        {CanRemoveRole, "canRemove"},
        {CanCopyPathRole, "canCopyPath"},
        {TitleRole, "title"},
        {FailedRole, "failed"},
        {StoppedRole, "stopped"},
        {RefusalRole, "refusal"},
        {CanStopRole, "canStop"},
    };
}

// Compares addresses only and never reads through `job`; -1 means the job is not in the list.
qsizetype ClipJobListModel::indexOf(const ClipJob *job) const {
    for (qsizetype row = 0; row < m_jobs.size(); ++row) {
        if (m_jobs.at(row).get() == job)
            return row;
    }
    return -1;
}

ClipJobPtr ClipJobListModel::findById(const QString &id) const {
    for (const ClipJobPtr &job : m_jobs) {
        if (job->id == id)
            return job;
    }
    return nullptr;
}

void ClipJobListModel::append(ClipJobPtr job) {
    // The size before the append is the new row's index: with 3 jobs the new one becomes row 3.
    const int row = int(m_jobs.size());
    beginInsertRows({}, row, row);
    m_jobs.append(std::move(job));
    endInsertRows();
}

// An unknown job returns false before any announcement, so views see no change.
bool ClipJobListModel::remove(const ClipJob *job) {
    const qsizetype row = indexOf(job);
    if (row < 0)
        return false;
    beginRemoveRows({}, int(row), int(row));
    m_jobs.removeAt(row);
    endRemoveRows();
    return true;
}

qsizetype ClipJobListModel::removeFinished() {
    const qsizetype before = m_jobs.size();
    removeMatchingRuns(
        m_jobs, [](const auto &job) { return isFinished(job->status); },
        [this](qsizetype first, qsizetype end) {
            // `end` is one past the run while Qt wants the last row itself: a run with first 2 and
            // end 5 announces rows 2 to 4 and removes 3 jobs.
            beginRemoveRows({}, int(first), int(end - 1));
            m_jobs.remove(first, end - first);
            endRemoveRows();
        });
    return before - m_jobs.size();
}

void ClipJobListModel::refresh(const ClipJob *job) {
    const qsizetype row = indexOf(job);
    if (row < 0)
        return;
    const QModelIndex changed = index(int(row));
    // Naming no roles marks them all as changed, which is needed because one status change alters
    // several flags at once.
    Q_EMIT dataChanged(changed, changed);
}

QString ClipJobListModel::subtitleSummary(const ClipRequest &request) {
    // Tested before the track list, because an empty list alone cannot tell "not requested" from
    // "none available".
    if (!request.includeSubtitles())
        return tr("Subtitles not requested");
    if (request.subtitleTracks().isEmpty())
        return tr("No subtitle tracks requested; no captions were available.");
    QStringList labels;
    for (const SubtitleTrack &track : request.subtitleTracks())
        labels << track.label();
    //: %1 lists the subtitle languages, separated by commas.
    return tr("Subtitle tracks: %1. Missing tracks warn without failing the clip.")
        .arg(labels.join(u", "_s));
}

} // namespace tessaro
