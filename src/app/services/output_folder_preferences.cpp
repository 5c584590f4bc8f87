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

void raiseOnError(const StoreOutcome &outcome, const QString &message) {
    if (outcome.status == QSettings::NoError)
        return;
    const QString reason = outcome.status == QSettings::FormatError
                               ? u"The stored preferences are not in a readable format."_s
                               : u"Access denied."_s;
    throw FileSystemFailure(message, outcome.fileName, reason,
                            outcome.status == QSettings::AccessError
                                ? FileSystemFailure::Reason::accessDenied
                                : FileSystemFailure::Reason::other);
}

} // namespace

const QString OutputFolderPreferences::key = u"outputFolder"_s;

OutputFolderPreferences::OutputFolderPreferences()
    : m_organization(QCoreApplication::organizationName()),
      m_application(QCoreApplication::applicationName()) {}

OutputFolderPreferences::~OutputFolderPreferences() = default;

QCoro::Task<std::optional<QString>> OutputFolderPreferences::load() {
    const StoreOutcome outcome =
        co_await QtConcurrent::run([organization = m_organization, application = m_application] {
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization,
                            application);
            StoreOutcome result{store.status(), store.fileName(), std::nullopt};
            const QVariant value = store.value(key);
            if (value.isValid())
                result.value = value.toString();
            return result;
        });
    raiseOnError(outcome, u"Could not read the preference store."_s);
    co_return outcome.value;
}

QCoro::Task<void> OutputFolderPreferences::save(QString folder) {
    const StoreOutcome outcome = co_await QtConcurrent::run(
        [organization = m_organization, application = m_application, folder] {
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, organization,
                            application);
            if (folder.isEmpty())
                store.remove(key);
            else
                store.setValue(key, folder);
            store.sync();
            return StoreOutcome{store.status(), store.fileName(), std::nullopt};
        });
    raiseOnError(outcome, u"Could not write the preference store."_s);
}

} // namespace tessaro
