// The folder clips are saved in, and its persistence: the default folder until the remembered one
// is restored, every edit saved in order, and the last save's failure shown until a save works.
#pragma once

#include "services/system/output_folder_preferences.h"
#include "support/async_operation.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tessaro {

class OutputFolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the output folder.")

    Q_PROPERTY(QString defaultOutputDirectory READ defaultOutputDirectory CONSTANT)
    Q_PROPERTY(QString outputDirectory READ outputDirectory NOTIFY outputDirectoryChanged)
    Q_PROPERTY(QString outputDirectoryError READ outputDirectoryErrorText NOTIFY
                   outputDirectoryErrorChanged)

public:
    explicit OutputFolder(std::unique_ptr<OutputFolderPreferences> preferences,
                          QObject *parent = nullptr);

    [[nodiscard]] QString defaultOutputDirectory() const;
    [[nodiscard]] QString outputDirectory() const;
    [[nodiscard]] std::optional<QString> outputDirectoryError() const { return m_error; }
    // Loads the remembered folder; an edit made meanwhile wins. Never fails.
    QCoro::Task<void> restoreOutputDirectory();
    // The user typed or chose a folder: saved at once; changed() comes with the save's result.
    void editOutputDirectory(const QString &text);
    // Saves the current folder after every earlier save; only the newest save reports.
    Q_INVOKABLE void commitOutputDirectory();

    void dispose() { m_disposed = true; }

Q_SIGNALS:
    void outputDirectoryChanged();
    void outputDirectoryErrorChanged();
    // Once after every change of this object's state.
    void changed();

private:
    QCoro::Task<void> runSave(QString folder, quint64 generation, AsyncOperation previous,
                              AsyncOperation operation);
    void setState(std::optional<QString> folder, std::optional<QString> error);
    [[nodiscard]] QString outputDirectoryErrorText() const { return m_error.value_or(QString()); }

    // Shared with the saves in flight, which finish even when this object goes away.
    std::shared_ptr<OutputFolderPreferences> m_preferences;
    mutable std::optional<QString> m_defaultDirectory;
    std::optional<QString> m_directory;
    std::optional<QString> m_error;
    quint64 m_editGeneration = 0;
    quint64 m_saveGeneration = 0;
    AsyncOperation m_saveChain;
    bool m_disposed = false;
};

} // namespace tessaro
