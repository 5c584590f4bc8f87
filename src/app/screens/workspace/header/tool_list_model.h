// The tools of the about dialog's "Tools" section as rows: name, what its version reading says
// and its path. The four rows stay; a new reading changes them in place.
#pragma once

#include "services/tools/tool_version.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class ToolListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ToolsSectionViewModel")

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        StateTextRole, // "2025.11.12, 34 days old", "missing", "not working: …", "checking…"
        PathRole,
        AvailableRole,
        OldRole,      // yt-dlp more than 60 days old
        CheckingRole, // its version is being read for the first time
    };

    explicit ToolListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Shows a reading under way in rows that have none yet.
    void setChecking(const QStringList &names, const QStringList &paths);
    // Replaces the rows' readings, matching rows by tool name; new names are appended.
    void setStatuses(const QList<ToolStatus> &statuses);
    [[nodiscard]] const QList<ToolStatus> &statuses() const { return m_rows; }

private:
    void setRow(const ToolStatus &status, bool checking);

    QList<ToolStatus> m_rows;
    QList<bool> m_checking;
};

} // namespace tessaro
