// Runs cache_entry_holder: a second real process that holds one source cache entry, or a run's
// work folder.
#pragma once

#include <QProcess>
#include <QString>

namespace tessaro::test {

class EntryHolder {
public:
    EntryHolder() = default;
    ~EntryHolder();
    EntryHolder(const EntryHolder &) = delete;
    EntryHolder &operator=(const EntryHolder &) = delete;

    // Starts the holder and waits until it reports; true when it holds the entry.
    [[nodiscard]] bool hold(const QString &cacheLocation, const QString &entryName);
    // Starts the holder on a new work folder in `parent`; yields the folder's path, or an empty
    // text when the holder could not make it.
    [[nodiscard]] QString holdWorkFolder(const QString &parent);
    // Lets the holder go as a run does when it is done; waits until the process has ended.
    [[nodiscard]] bool release();
    // Kills the holder, which leaves its lock file behind as a crash would.
    [[nodiscard]] bool crash();

private:
    // Starts the holder with `arguments` and yields the first line it says.
    QByteArray start(const QStringList &arguments);

    QProcess m_process;
};

} // namespace tessaro::test
