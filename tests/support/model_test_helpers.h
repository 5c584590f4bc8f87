// Reading a list model as a view does: by row and role name.
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QVariant>

namespace tessaro::test {

// The value of the role named `role` (as QML names it) at `row`.
inline QVariant roleOf(const QAbstractItemModel *model, int row, const QByteArray &role) {
    return model->data(model->index(row, 0), model->roleNames().key(role));
}

} // namespace tessaro::test
