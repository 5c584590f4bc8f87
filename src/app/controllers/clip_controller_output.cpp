// ClipController: the output folder and its persistence.
#include "controllers/clip_controller.h"

#include "controllers/error_text.h"
#include "services/output_folder_preferences.h"

#include <QCoroFuture>
#include <QDir>

using namespace Qt::StringLiterals;

namespace tessaro {

QString ClipController::defaultOutputDirectory() const {
    if (!m_defaultOutputDirectory) {
        QString base = qEnvironmentVariable("USERPROFILE");
#ifndef Q_OS_WIN
        // Only Windows sets a profile folder; elsewhere the current directory would put clips
        // wherever the program happened to be started from.
        if (base.isEmpty())
            base = QDir::homePath();
#endif
        if (base.isEmpty())
            base = QDir::currentPath();
        m_defaultOutputDirectory = QDir::toNativeSeparators(
            QDir(QDir(base).filePath(u"Videos"_s)).filePath(u"YouTube Clips"_s));
    }
    return *m_defaultOutputDirectory;
}

QString ClipController::outputDirectory() const {
    return m_outputDirectory.value_or(defaultOutputDirectory());
}

QCoro::Task<void> ClipController::restoreOutputDirectory() {
    const quint64 editGeneration = m_outputEditGeneration;
    const QPointer<ClipController> self(this);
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
    if (!self || m_disposed || m_outputEditGeneration != editGeneration)
        co_return;
    if (failure) {
        m_outputDirectoryError =
            u"Could not restore the output folder. Choose or type a folder to save it again. "_s +
            failureDescription(failure);
    } else {
        if (stored && !stored->isEmpty())
            m_outputDirectory = *stored;
        m_outputDirectoryError.reset();
    }
    notify();
}

void ClipController::editOutputDirectory(const QString &text) {
    ++m_outputEditGeneration;
    m_outputDirectory = text;
    // No notification: the field already shows the text, and the save reports.
    commitOutputDirectory();
}

void ClipController::commitOutputDirectory() {
    const QString folder = outputDirectory();
    if (m_disposed)
        return;
    const quint64 generation = ++m_outputSaveGeneration;
    const AsyncOperation previous = m_outputSaveChain;
    const AsyncOperation operation = AsyncOperation::started();
    m_outputSaveChain = operation;
    runOutputSave(folder, generation, previous, operation);
}

QCoro::Task<void> ClipController::runOutputSave(QString folder, quint64 generation,
                                                AsyncOperation previous, AsyncOperation operation) {
    const QPointer<ClipController> self(this);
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
    if (!self || m_disposed || m_outputSaveGeneration != generation)
        co_return; // a newer save reports instead
    if (failure) {
        m_outputDirectoryError =
            u"Could not remember the output folder. Your current folder is still usable. Check "
            u"available disk space and app configuration permissions, then retry saving. "_s +
            failureDescription(failure);
    } else {
        m_outputDirectoryError.reset();
    }
    notify();
}

} // namespace tessaro
