// A list model whose rows hold texts made in C++ announces every row again when the user switches
// the language, so that the views read the texts anew.
#pragma once

#include "support/language_change.h"

#include <QAbstractItemModel>

namespace tessaro {

inline void reannounceRowsOnLanguageChange(QAbstractItemModel *model) {
    onLanguageChange(model, [model] {
        const int rows = model->rowCount();
        if (rows > 0)
            Q_EMIT model->dataChanged(model->index(0, 0), model->index(rows - 1, 0));
    });
}

} // namespace tessaro
