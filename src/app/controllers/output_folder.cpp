#include "controllers/output_folder.h"

#include "support/detached_task.h"
#include "support/error_text.h"

#include <QCoroFuture>
#include <QDir>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tessaro {

OutputFolder::OutputFolder(std::unique_ptr<OutputFolderPreferences> preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences ? std::move(preferences)
                                                 : std::make_unique<OutputFolderPreferences>()) {}

QString OutputFolder::defaultOutputDirectory() const {
    if (!m_defaultDirectory) {
        QString base = qEnvironmentVariable("USERPROFILE");
#ifndef Q_OS_WIN
        // Only Windows sets a profile folder; elsewhere the current directory would put clips
        // wherever the program happened to be started from.
        if (base.isEmpty())
            base = QDir::homePath();
#endif
        if (base.isEmpty())
            base = QDir::currentPath();
        m_defaultDirectory = QDir::toNativeSeparators(
            QDir(QDir(base).filePath(u"Videos"_s)).filePath(u"YouTube Clips"_s));
    }
    return *m_defaultDirectory;
}

QString OutputFolder::outputDirectory() const {
    return m_directory.value_or(defaultOutputDirectory());
}

void OutputFolder::setState(std::optional<QString> folder, std::optional<QString> error) {
    const QString before = outputDirectory();
    const bool errorChanged = error != m_error;
    m_directory = std::move(folder);
    m_error = std::move(error);
    if (m_disposed)
        return;
    if (before != outputDirectory())
        Q_EMIT outputDirectoryChanged();
    if (errorChanged)
        Q_EMIT outputDirectoryErrorChanged();
    Q_EMIT changed();
}

QCoro::Task<void> OutputFolder::restoreOutputDirectory() {
    const quint64 editGeneration = m_editGeneration;
    const QPointer<OutputFolder> self(this);
    const std::shared_ptr<OutputFolderPreferences> preferences = m_preferences;
    std::optional<QString> stored;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<QString>> loading = preferences->load();
        stored = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    // The user's edit made while the stored value was loading wins.
    if (!self || m_disposed || m_editGeneration != editGeneration)
        co_return;
    if (failure) {
        setState(m_directory,
                 //: %1 is the reason.
                 tr("Could not restore the output folder. Choose or type a folder to save it "
                    "again. %1")
                     .arg(failureDescription(failure)));
    } else {
        setState(stored && !stored->isEmpty() ? stored : m_directory, std::nullopt);
    }
}

void OutputFolder::editOutputDirectory(const QString &text) {
    ++m_editGeneration;
    const bool folderChanged = text != outputDirectory();
    m_directory = text;
    // The property follows at once; the change as a whole is reported by the save.
    if (folderChanged && !m_disposed)
        Q_EMIT outputDirectoryChanged();
    commitOutputDirectory();
}

void OutputFolder::commitOutputDirectory() {
    const QString folder = outputDirectory();
    if (m_disposed)
        return;
    const quint64 generation = ++m_saveGeneration;
    const AsyncOperation previous = m_saveChain;
    const AsyncOperation operation = AsyncOperation::started();
    m_saveChain = operation;
    startDetached(runSave(folder, generation, previous, operation), "Saving the output folder");
}

QCoro::Task<void> OutputFolder::runSave(QString folder, quint64 generation, AsyncOperation previous,
                                        AsyncOperation operation) {
    const QPointer<OutputFolder> self(this);
    // Held by this frame: the last folder typed is still stored if the screen goes away.
    const std::shared_ptr<OutputFolderPreferences> preferences = m_preferences;
    // One save at a time, in the order of the edits, so the last edit is stored last.
    const QFuture<void> earlierSaves = previous.future();
    co_await earlierSaves;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> saving = preferences->save(folder);
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    // Later saves run regardless of this one's outcome.
    operation.finish();
    if (!self || m_disposed || m_saveGeneration != generation)
        co_return; // a newer save reports instead
    if (failure) {
        setState(m_directory,
                 //: %1 is the reason.
                 tr("Could not remember the output folder. Your current folder is still usable. "
                    "Check available disk space and app configuration permissions, then retry "
                    "saving. %1")
                     .arg(failureDescription(failure)));
    } else {
        setState(m_directory, std::nullopt);
    }
}

} // namespace tessaro
