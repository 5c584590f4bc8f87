/*
 * Opens a separate QSettings for each operation and passes its result on as plain data, so no
 * settings object is shared between threads. The coroutines run readStore or writeStore on a pool
 * thread and turn the returned status into an exception once they resume. readAtOnce does the same
 * reading on the calling thread and answers trouble with an invalid value.
 */
#include "services/system/preference_store.h"

#include "support/failures.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QSettings>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace tessaro::preferenceStore {

namespace {

struct PreferenceStoreTexts {
    Q_DECLARE_TR_FUNCTIONS(PreferenceStore)
};

// What a worker thread found; failures are raised back on the event-loop thread.
struct StoreOutcome {
    QSettings::Status status = QSettings::NoError;
    QString fileName;
    QVariant value;
};

// The initializers run when an Identity is made, which the callers do before the job starts, so
// the names are read on the calling thread.
struct Identity {
    QString organization = QCoreApplication::organizationName();
    QString application = QCoreApplication::applicationName();
};

StoreOutcome readStore(const Identity &identity, const QString &key) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, identity.organization,
                    identity.application);
    return StoreOutcome{store.status(), store.fileName(), store.value(key)};
}

StoreOutcome writeStore(const Identity &identity, const QString &key, const QVariant &value) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, identity.organization,
                    identity.application);
    if (value.isValid())
        store.setValue(key, value);
    else
        store.remove(key);
    // Writes the change out now, so that the status taken next covers it; left to the destructor,
    // a failed write would come after the outcome was built.
    store.sync();
    return StoreOutcome{store.status(), store.fileName(), {}};
}

void raiseOnError(const StoreOutcome &outcome, const QString &message) {
    if (outcome.status == QSettings::NoError)
        return;
    // QSettings has two error states, so what remains after this branch is AccessError, the one
    // that carries the accessDenied reason.
    if (outcome.status == QSettings::FormatError) {
        throw FileSystemFailure(message, outcome.fileName,
                                PreferenceStoreTexts::tr("The stored preferences are not in a "
                                                         "readable format."));
    }
    throw FileSystemFailure(message, outcome.fileName, PreferenceStoreTexts::tr("Access denied."),
                            FileSystemFailure::Reason::accessDenied);
}

} // namespace

// The coroutines await named futures only: g++ 12 mishandles non-trivial temporaries inside a
// co_await expression.
QCoro::Task<QVariant> read(QString key) {
    const QFuture<StoreOutcome> reading = QtConcurrent::run(readStore, Identity(), key);
    const StoreOutcome outcome = co_await reading;
    raiseOnError(outcome, PreferenceStoreTexts::tr("Could not read the preference store."));
    co_return outcome.value;
}

QCoro::Task<QVariant> readOrNothing(QString key) {
    try {
        QCoro::Task<QVariant> reading = read(std::move(key));
        // Awaited inside the try block because the failure is raised at the await; handing the
        // task on unawaited would let it escape the catch.
        co_return co_await std::move(reading);
    } catch (...) {
        co_return QVariant();
    }
}

QVariant readAtOnce(const QString &key) {
    const StoreOutcome outcome = readStore(Identity(), key);
    return outcome.status == QSettings::NoError ? outcome.value : QVariant();
}

QCoro::Task<void> write(QString key, QVariant value) {
    const QFuture<StoreOutcome> writing = QtConcurrent::run(writeStore, Identity(), key, value);
    const StoreOutcome outcome = co_await writing;
    raiseOnError(outcome, PreferenceStoreTexts::tr("Could not write the preference store."));
}

} // namespace tessaro::preferenceStore
