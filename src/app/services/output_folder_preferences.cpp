/*
 * Loads and saves a single string setting in the user's native QSettings store while keeping the
 * disk work off the calling thread. Both coroutines pass the two names that locate the store to a
 * worker, which opens its own QSettings object and reports back in a StoreOutcome. Once the future
 * is awaited, a bad status becomes a FileSystemFailure, so callers see either a result or an
 * exception.
 */
#include "services/output_folder_preferences.h"

#include "support/failures.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QSettings>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// What a worker thread found; failures are raised back on the event-loop thread.
struct StoreOutcome {
    QSettings::Status status = QSettings::NoError;
    QString fileName;
    std::optional<QString> value;
};

StoreOutcome readStore(const QString &organization, const QString &application) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    StoreOutcome outcome{store.status(), store.fileName(), std::nullopt};
    const QVariant value = store.value(OutputFolderPreferences::key);
    // An invalid variant means the key is absent, which callers receive as no value; a stored
    // empty string would still count as one.
    if (value.isValid())
        outcome.value = value.toString();
    return outcome;
}

StoreOutcome writeStore(const QString &organization, const QString &application,
                        const QString &folder) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    // Saving an empty folder deletes the key, so the next load yields no value rather than an
    // empty path.
    if (folder.isEmpty())
        store.remove(OutputFolderPreferences::key);
    else
        store.setValue(OutputFolderPreferences::key, folder);
    // Writes the change out now, so that the status read next covers it; otherwise that would wait
    // for the destructor, after the outcome is built.
    store.sync();
    return StoreOutcome{store.status(), store.fileName(), std::nullopt};
}

void raiseOnError(const StoreOutcome &outcome, const QString &message) {
    if (outcome.status == QSettings::NoError)
        return;
    if (outcome.status == QSettings::FormatError) {
        throw FileSystemFailure(message, outcome.fileName,
                                u"The stored preferences are not in a readable format."_s);
    }
    // AccessError is the one status left here.
    throw FileSystemFailure(message, outcome.fileName, u"Access denied."_s,
                            FileSystemFailure::Reason::accessDenied);
}

} // namespace

const QString OutputFolderPreferences::key = u"outputFolder"_s;

// The names are read once, so the application must have set them before this object is
// constructed.
OutputFolderPreferences::OutputFolderPreferences()
    : m_organization(QCoreApplication::organizationName()),
      m_application(QCoreApplication::applicationName()) {}

OutputFolderPreferences::~OutputFolderPreferences() = default;

// The coroutines await named futures only: g++ 12 mishandles non-trivial temporaries inside a
// co_await expression.
QCoro::Task<std::optional<QString>> OutputFolderPreferences::load() {
    const QFuture<StoreOutcome> reading =
        QtConcurrent::run(readStore, m_organization, m_application);
    const StoreOutcome outcome = co_await reading;
    raiseOnError(outcome, u"Could not read the preference store."_s);
    co_return outcome.value;
}

QCoro::Task<void> OutputFolderPreferences::save(QString folder) {
    const QFuture<StoreOutcome> writing =
        QtConcurrent::run(writeStore, m_organization, m_application, folder);
    const StoreOutcome outcome = co_await writing;
    raiseOnError(outcome, u"Could not write the preference store."_s);
}

} // namespace tessaro
