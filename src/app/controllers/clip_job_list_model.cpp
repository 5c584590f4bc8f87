#include "controllers/clip_job_list_model.h"

#include "controls/clip_queue.h"
#include "controls/portal_path_presentation.h"

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

QString optionalText(const std::optional<QString> &text) {
    return text.value_or(QString());
}

} // namespace

ClipJobListModel::ClipJobListModel(QObject *parent) : QAbstractListModel(parent) {}

int ClipJobListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_jobs.size());
}

QVariant ClipJobListModel::data(const QModelIndex &index, int role) const {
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
    case StatusNameRole:
        return name(job.status);
    case StatusWordRole:
        return displayWord(job.status);
    case ProgressRole:
        return job.progress ? QVariant(*job.progress) : QVariant();
    case ErrorRole:
        return optionalText(job.error);
    case WarningRole:
        return optionalText(job.warning);
    case OutputPathRole:
        return optionalText(job.outputPath);
    case VideoIdRole:
        return request.videoId();
    case UrlRole:
        return request.url();
    case StartSecondsRole:
        return request.startSeconds();
    case EndSecondsRole:
        return request.endSeconds();
    case StartTextRole:
        return formatTimestamp(request.startSeconds());
    case EndTextRole:
        return formatTimestamp(request.endSeconds());
    case LengthTextRole:
        return formatTimestamp(request.endSeconds() - request.startSeconds());
    case QualityLabelRole:
        return label(request.quality());
    case IncludeSubtitlesRole:
        return request.includeSubtitles();
    case SubtitleLabelsRole: {
        QStringList labels;
        for (const SubtitleTrack &track : request.subtitleTracks())
            labels << track.label();
        return labels;
    }
    case SubtitleSummaryRole:
        return subtitleSummary(request);
    case RunningRole:
        return isRunning(job.status);
    case FinishedRole:
        return isFinished(job.status);
    case CanRetryRole:
        return job.status == ClipJobStatus::failed;
    case CanRemoveRole:
        return !isRunning(job.status);
    case StatusTextRole:
        return jobStatusText(job.status, job.progress);
    case ErrorHeadRole:
        return messageHead(optionalText(job.error));
    case WarningHeadRole:
        return messageHead(optionalText(job.warning));
    case OutputLabelRole:
        return outputFolderLabel(optionalText(job.outputPath));
    case CanCopyPathRole:
        return job.status == ClipJobStatus::completed && job.outputPath.has_value();
    case ErrorOpenRole:
        return m_openErrors.contains(job.id);
    case WarningOpenRole:
        return m_openWarnings.contains(job.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> ClipJobListModel::roleNames() const {
    return {
        {JobIdRole, "jobId"},
        {StatusRole, "status"},
        {StatusNameRole, "statusName"},
        {StatusWordRole, "statusWord"},
        {ProgressRole, "progress"},
        {ErrorRole, "error"},
        {WarningRole, "warning"},
        {OutputPathRole, "outputPath"},
        {VideoIdRole, "videoId"},
        {UrlRole, "url"},
        {StartSecondsRole, "startSeconds"},
        {EndSecondsRole, "endSeconds"},
        {StartTextRole, "startText"},
        {EndTextRole, "endText"},
        {LengthTextRole, "lengthText"},
        {QualityLabelRole, "qualityLabel"},
        {IncludeSubtitlesRole, "includeSubtitles"},
        {SubtitleLabelsRole, "subtitleLabels"},
        {SubtitleSummaryRole, "subtitleSummary"},
        {RunningRole, "running"},
        {FinishedRole, "finished"},
        {CanRetryRole, "canRetry"},
        {CanRemoveRole, "canRemove"},
        {StatusTextRole, "statusText"},
        {ErrorHeadRole, "errorHead"},
        {WarningHeadRole, "warningHead"},
        {OutputLabelRole, "outputLabel"},
        {CanCopyPathRole, "canCopyPath"},
        {ErrorOpenRole, "errorOpen"},
        {WarningOpenRole, "warningOpen"},
    };
}

Qt::ItemFlags ClipJobListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags result = QAbstractListModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

bool ClipJobListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const ClipJob &job = *m_jobs.at(index.row());
    QSet<QString> *open = nullptr;
    bool hasMessage = false;
    if (role == ErrorOpenRole) {
        open = &m_openErrors;
        hasMessage = job.error.has_value();
    } else if (role == WarningOpenRole) {
        open = &m_openWarnings;
        hasMessage = job.warning.has_value();
    } else {
        return false;
    }
    // A job without the message has no block to open.
    const bool wanted = value.toBool() && hasMessage;
    if (open->contains(job.id) == wanted)
        return wanted == value.toBool();
    if (wanted)
        open->insert(job.id);
    else
        open->remove(job.id);
    Q_EMIT dataChanged(index, index, {role});
    return true;
}

void ClipJobListModel::forgetOpenBlocks(const QString &jobId) {
    m_openErrors.remove(jobId);
    m_openWarnings.remove(jobId);
}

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
    const int row = int(m_jobs.size());
    beginInsertRows({}, row, row);
    m_jobs.append(std::move(job));
    endInsertRows();
}

bool ClipJobListModel::remove(const ClipJob *job) {
    const qsizetype row = indexOf(job);
    if (row < 0)
        return false;
    beginRemoveRows({}, int(row), int(row));
    forgetOpenBlocks(job->id);
    m_jobs.removeAt(row);
    endRemoveRows();
    return true;
}

qsizetype ClipJobListModel::removeFinished() {
    qsizetype removed = 0;
    // Back to front, one contiguous run of finished jobs at a time, so that the rows announced
    // are exactly the rows that go.
    qsizetype end = m_jobs.size();
    while (end > 0) {
        if (!isFinished(m_jobs.at(end - 1)->status)) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && isFinished(m_jobs.at(first - 1)->status))
            --first;
        beginRemoveRows({}, int(first), int(end - 1));
        for (qsizetype row = first; row < end; ++row)
            forgetOpenBlocks(m_jobs.at(row)->id);
        m_jobs.remove(first, end - first);
        endRemoveRows();
        removed += end - first;
        end = first;
    }
    return removed;
}

void ClipJobListModel::refresh(const ClipJob *job) {
    const qsizetype row = indexOf(job);
    if (row < 0)
        return;
    if (!job->error)
        m_openErrors.remove(job->id);
    if (!job->warning)
        m_openWarnings.remove(job->id);
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed);
}

QString ClipJobListModel::subtitleSummary(const ClipRequest &request) {
    if (!request.includeSubtitles())
        return u"Subtitles not requested"_s;
    if (request.subtitleTracks().isEmpty())
        return u"No subtitle tracks requested; no captions were available."_s;
    QStringList labels;
    for (const SubtitleTrack &track : request.subtitleTracks())
        labels << track.label();
    return u"Subtitle tracks: "_s + labels.join(u", "_s) +
           u". Missing tracks warn without failing the clip."_s;
}

} // namespace tessaro
