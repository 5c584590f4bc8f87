// Runs cache_entry_holder: a second real process that holds one source cache entry.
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
    // Lets the holder go as a run does when it is done; waits until the process has ended.
    [[nodiscard]] bool release();
    // Kills the holder, which leaves its lock file behind as a crash would.
    [[nodiscard]] bool crash();

private:
    QProcess m_process;
};

} // namespace tessaro::test
