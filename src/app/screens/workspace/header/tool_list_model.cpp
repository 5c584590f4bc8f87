/*
 * Presents tool readings to QML as rows, held in two parallel lists: the statuses and a checking
 * flag for each. Only setRow writes to them, so they stay equally long and share row numbers. A
 * reading passes through in two steps: setChecking puts up placeholder rows for tools not yet
 * listed, then setStatuses writes the results over them, matched by name.
 */
#include "screens/workspace/header/tool_list_model.h"

#include "controllers/rows_on_language_change.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace tessaro {

ToolListModel::ToolListModel(QObject *parent) : QAbstractListModel(parent) {
    reannounceRowsOnLanguageChange(this);
}

int ToolListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ToolListModel::data(const QModelIndex &index, int role) const {
    // Also turns away a row past the end, which keeps the at() calls below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ToolStatus &status = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return status.name;
    case StateTextRole:
        return m_checking.at(index.row()) ? tr("checking…") : toolStateText(status);
    case PathRole:
        return QDir::toNativeSeparators(status.path);
    case AvailableRole:
        return status.isAvailable();
    case OldRole:
        return status.isOld();
    case CheckingRole:
        return m_checking.at(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolListModel::roleNames() const {
    return {{NameRole, "name"}, {StateTextRole, "stateText"},
            {PathRole, "path"}, {AvailableRole, "available"},
            {OldRole, "old"},   {CheckingRole, "checking"}};
}

void ToolListModel::setChecking(const QStringList &names, const QStringList &paths) {
    for (qsizetype i = 0; i < names.size(); ++i) {
        ToolStatus status;
        status.name = names.at(i);
        // Gives an empty path when `paths` is shorter than `names`.
        status.path = paths.value(i);
        const auto existing = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const auto &row) {
            return row.name == status.name;
        });
        // A listed tool keeps its last reading on show while a new one runs.
        if (existing == m_rows.cend())
            setRow(status, true);
    }
}

void ToolListModel::setStatuses(const QList<ToolStatus> &statuses) {
    for (const ToolStatus &status : statuses)
        setRow(status, false);
}

void ToolListModel::setRow(const ToolStatus &status, bool checking) {
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).name == status.name) {
            m_rows[row] = status;
            // Both lists are written before the signal, since views read back through data() while
            // it is delivered.
            m_checking[row] = checking;
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
            return;
        }
    }
    // First and last are the same new row: with three rows present, row 3 is inserted.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(status);
    m_checking.append(checking);
    endInsertRows();
}

} // namespace tessaro
