/*
 * Maps the output folder onto one preference, with an invalid variant standing for no folder in
 * both directions; failures of the store pass through the awaits to the caller.
 */
#include "services/system/output_folder_preferences.h"

#include "services/system/preference_store.h"

using namespace Qt::StringLiterals;

namespace tessaro {

const QString OutputFolderPreferences::key = u"outputFolder"_s;

OutputFolderPreferences::OutputFolderPreferences() = default;

OutputFolderPreferences::~OutputFolderPreferences() = default;

QCoro::Task<std::optional<QString>> OutputFolderPreferences::load() {
    QCoro::Task<QVariant> reading = preferenceStore::read(key);
    const QVariant value = co_await std::move(reading);
    // Only an absent key gives none; a stored empty string would come back as an empty folder.
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

QCoro::Task<void> OutputFolderPreferences::save(QString folder) {
    QCoro::Task<void> writing =
        preferenceStore::write(key, folder.isEmpty() ? QVariant() : QVariant(folder));
    co_await std::move(writing);
}

} // namespace tessaro
