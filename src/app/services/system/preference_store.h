// The per-user preference store: QSettings in its native format under the application's
// identity, read and written off the event-loop thread.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

namespace tessaro::preferenceStore {

// The stored value of `key`, invalid when absent. Raises FileSystemFailure when the store cannot
// be read.
QCoro::Task<QVariant> read(QString key);
// As read(), but a store that cannot be read answers invalid too: for a setting that keeps its
// default then (the output folder's own read reports the store's trouble).
QCoro::Task<QVariant> readOrNothing(QString key);
// The stored value of `key`, read on the calling thread; invalid when absent or unreadable. Only
// for what the program needs before it shows anything (its language).
QVariant readAtOnce(const QString &key);
// Stores `value` under `key`; an invalid value removes the key. Raises FileSystemFailure when the
// store cannot be written.
QCoro::Task<void> write(QString key, QVariant value);

} // namespace tessaro::preferenceStore
