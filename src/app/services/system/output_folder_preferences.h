// The output folder, under the key "outputFolder" of the per-user preference store. Reads and
// writes run off the event-loop thread. Virtual so that tests can stand in failing stores.
#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace tessaro {

class OutputFolderPreferences {
public:
    // The key under which the folder is stored.
    static const QString key;

    OutputFolderPreferences();
    virtual ~OutputFolderPreferences();
    OutputFolderPreferences(const OutputFolderPreferences &) = delete;
    OutputFolderPreferences &operator=(const OutputFolderPreferences &) = delete;

    // The stored folder, or none when the key is absent. Raises FileSystemFailure when the store
    // cannot be read.
    virtual QCoro::Task<std::optional<QString>> load();
    // Stores a non-empty folder; an empty one removes the key. Raises FileSystemFailure when the
    // store cannot be written.
    virtual QCoro::Task<void> save(QString folder);
};

} // namespace tessaro
