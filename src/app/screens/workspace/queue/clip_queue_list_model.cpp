/*
 * Adds computed texts and open/closed state to a job list without touching the source model. Reads
 * of the added roles go through data(), which fetches the source's raw values with sourceRole()
 * and formats them; the source's own roles pass through, except the error, which may gain advice
 * in front. The open state is two sets of job ids, changed by setData() and pruned by handlers on
 * the source's change and removal signals. Those handlers are connected in setSourceModel(), ahead
 * of the base class's own.
 */
#include "screens/workspace/queue/clip_queue_list_model.h"

#include "domain/clip_job.h"
#include "screens/workspace/portal_path_presentation.h"
#include "screens/workspace/queue/clip_queue.h"
#include "services/ytdlp/yt_dlp_trouble.h"
#include "support/language_change.h"

using namespace Qt::StringLiterals;

namespace tessaro {

ClipQueueListModel::ClipQueueListModel(QObject *parent) : QIdentityProxyModel(parent) {
    // The sentences made here follow the language.
    onLanguageChange(this, [this] {
        // An empty model has no valid first and last index to announce. The signal names no roles,
        // which Qt takes as all roles changed, so each text is read again.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
    });
}

// Gives the source's error untouched when it is empty or carries no refusal. Otherwise the refusal
// map is turned back into a note, and the advice made from it is combined with the error. Both the
// full text and its head come from here, so they agree.
QString ClipQueueListModel::errorShown(const QModelIndex &index) const {
    const QString error = sourceRole(index, ClipJobListModel::ErrorRole).toString();
    const QVariantMap refusal = sourceRole(index, ClipJobListModel::RefusalRole).toMap();
    if (error.isEmpty() || refusal.isEmpty())
        return error;
    const YtDlpRefusalNote note{YtDlpRefusal(refusal.value(u"kind"_s).toInt()),
                                refusal.value(u"browser"_s).toString()};
    return adviceFirst(ytDlpAdvice(note), error);
}

void ClipQueueListModel::setSourceModel(QAbstractItemModel *model) {
    if (QAbstractItemModel *old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    // The ids belong to the old source's jobs and mean nothing for the next one.
    m_openErrors.clear();
    m_openWarnings.clear();
    if (model) {
        // Connected before the proxy's own connections: they must run before the proxy passes
        // the change on, so that a view reading the row finds its blocks already closed.
        connect(model, &QAbstractItemModel::dataChanged, this,
                &ClipQueueListModel::closeBlocksWithoutMessage);
        // The ids have to be read before the removal: once the rows are gone, their job ids can no
        // longer be looked up by row.
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { forgetRows(first, last); });
    }
    QIdentityProxyModel::setSourceModel(model);
}

QVariant ClipQueueListModel::sourceRole(const QModelIndex &index,
                                        ClipJobListModel::Role role) const {
    // Without a source the result is an invalid QVariant, which the callers' conversions turn into
    // an empty string, map or zero.
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return {};
    return source->data(mapToSource(index), role);
}

void ClipQueueListModel::closeBlocksWithoutMessage(const QModelIndex &first,
                                                   const QModelIndex &last) {
    const QAbstractItemModel *source = sourceModel();
    // Looks at the messages themselves rather than at which roles changed. Removing an id that is
    // not in the set does nothing, so rows with closed blocks need no check.
    for (int row = first.row(); row <= last.row(); ++row) {
        const QModelIndex index = source->index(row, 0);
        const QString id = source->data(index, ClipJobListModel::JobIdRole).toString();
        if (source->data(index, ClipJobListModel::ErrorRole).toString().isEmpty())
            m_openErrors.remove(id);
        if (source->data(index, ClipJobListModel::WarningRole).toString().isEmpty())
            m_openWarnings.remove(id);
    }
}

void ClipQueueListModel::forgetRows(int first, int last) {
    const QAbstractItemModel *source = sourceModel();
    for (int row = first; row <= last; ++row) {
        const QString id =
            source->data(source->index(row, 0), ClipJobListModel::JobIdRole).toString();
        m_openErrors.remove(id);
        m_openWarnings.remove(id);
    }
}

QVariant ClipQueueListModel::data(const QModelIndex &index, int role) const {
    // The error as the card shows it: what yt-dlp's refusal means first (its head), then the
    // failure whole.
    if (role == ClipJobListModel::ErrorRole && index.isValid())
        return errorShown(index);
    // The source's roles have to stay below StatusTextRole (Qt::UserRole + 100); a source role at
    // or above it would end in the switch and not reach the source.
    if (role < StatusTextRole)
        return QIdentityProxyModel::data(index, role);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case StatusTextRole: {
        const QVariant progress = sourceRole(index, ClipJobListModel::ProgressRole);
        return jobStatusText(ClipJobStatus(sourceRole(index, ClipJobListModel::StatusRole).toInt()),
                             progress.isValid() ? std::optional<double>(progress.toDouble())
                                                : std::nullopt);
    }
    case ErrorHeadRole:
        return messageHead(errorShown(index));
    case WarningHeadRole:
        return messageHead(sourceRole(index, ClipJobListModel::WarningRole).toString());
    case OutputLabelRole:
        return outputFolderLabel(sourceRole(index, ClipJobListModel::OutputPathRole).toString());
    case ErrorOpenRole:
        return m_openErrors.contains(sourceRole(index, ClipJobListModel::JobIdRole).toString());
    case WarningOpenRole:
        return m_openWarnings.contains(sourceRole(index, ClipJobListModel::JobIdRole).toString());
    default:
        return {};
    }
}

QHash<int, QByteArray> ClipQueueListModel::roleNames() const {
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert({
        {StatusTextRole, "statusText"},
        {ErrorHeadRole, "errorHead"},
        {WarningHeadRole, "warningHead"},
        {OutputLabelRole, "outputLabel"},
        {ErrorOpenRole, "errorOpen"},
        {WarningOpenRole, "warningOpen"},
    });
    return names;
}

Qt::ItemFlags ClipQueueListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags result = QIdentityProxyModel::flags(index);
    // Marks rows as settable, matching setData(), which accepts the two open roles.
    if (index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

bool ClipQueueListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    QSet<QString> *open = nullptr;
    bool hasMessage = false;
    if (role == ErrorOpenRole) {
        open = &m_openErrors;
        // Asks the source for the raw error, since only whether there is one matters here.
        hasMessage = !sourceRole(index, ClipJobListModel::ErrorRole).toString().isEmpty();
    } else if (role == WarningOpenRole) {
        open = &m_openWarnings;
        hasMessage = !sourceRole(index, ClipJobListModel::WarningRole).toString().isEmpty();
    } else {
        return false;
    }
    const QString id = sourceRole(index, ClipJobListModel::JobIdRole).toString();
    // A job without the message has no block to open.
    const bool wanted = value.toBool() && hasMessage;
    // Nothing changes, so no signal is sent. Opening an open block or closing a closed one counts
    // as success; asking to open a block without a message gives false, because wanted is false
    // while the value is true.
    if (open->contains(id) == wanted)
        return wanted == value.toBool();
    if (wanted)
        open->insert(id);
    else
        open->remove(id);
    Q_EMIT dataChanged(index, index, {role});
    return true;
}

} // namespace tessaro
