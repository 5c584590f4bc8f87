// The clip queue as its cards show it: the controller's job list with the texts that follow the
// queue's rules (the status with its percentage, the first line of a message, the saved clip's
// path as shown) and whether a card's error or warning block is open. The open state lives here
// by job id because list delegates are destroyed when they scroll out of view; it ends with its
// message or its job. Its source is a ClipJobListModel, read by that model's role enums.
#pragma once

#include "controllers/clip_job_list_model.h"

#include <QIdentityProxyModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class ClipQueueListModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        StatusTextRole = Qt::UserRole + 100, // the status word with the percentage while running
        ErrorHeadRole, // the first line of the error, as a closed block shows it
        WarningHeadRole,
        OutputLabelRole, // the saved clip's path as shown: its portal suffix when it has one
        ErrorOpenRole,   // settable: the error block is open
        WarningOpenRole,
    };
    Q_ENUM(Role)

    explicit ClipQueueListModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Only the open state of the error and warning blocks can be set.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    [[nodiscard]] QVariant sourceRole(const QModelIndex &index, ClipJobListModel::Role role) const;
    // The job's error as its card shows it.
    [[nodiscard]] QString errorShown(const QModelIndex &index) const;
    void closeBlocksWithoutMessage(const QModelIndex &first, const QModelIndex &last);
    void forgetRows(int first, int last);

    // Ids of the jobs whose error or warning block is open.
    QSet<QString> m_openErrors;
    QSet<QString> m_openWarnings;
};

} // namespace tessaro
