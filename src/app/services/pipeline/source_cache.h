// Downloaded source media kept on disk for 24 hours: one folder per video and quality holding
// the media files and an empty "complete" marker. All state lives in the file system.
//
// The desktop program and the command line (or two copies of either) share the cache, so an
// entry that one process reads or writes is held with a lock file beside the cache root: other
// processes do not find, store over, prune or clear it meanwhile. Locks are only ever tried,
// never waited for.
#pragma once

#include "services/system/file_work.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLockFile;

namespace tessaro {

class SourceCache {
public:
    // Held while this process reads or writes an entry; released when the last copy goes.
    using EntryLock = std::shared_ptr<QLockFile>;

    // A fresh entry that this process now holds.
    struct Entry {
        QString folder;
        EntryLock lock;
    };

    // The root is the "sources" folder in `cacheLocation`; empty means the platform's per-user
    // application cache folder. A set `stop` flag makes a copy in progress in `store` fail
    // with "Processing was stopped." within one buffer.
    explicit SourceCache(QString cacheLocation = {}, fileWork::StopFlag stop = {});

    // None also when another process holds the entry; it is then left as it is.
    QCoro::Task<std::optional<Entry>> find(QString videoId, QString qualityName);
    QCoro::Task<void> touch(QString entryFolder);
    // False, with nothing written, when another process holds the entry.
    QCoro::Task<bool> store(QString videoId, QString qualityName, QStringList files);
    // Meant for an entry that the caller holds.
    QCoro::Task<void> invalidate(QString entryFolder);
    // Both leave entries that another process holds; a later prune or clear removes them.
    QCoro::Task<void> prune();
    QCoro::Task<void> clear();

    // The file work runs on pool threads; these are its synchronous forms.
    [[nodiscard]] QString root() const;
    [[nodiscard]] static bool isFresh(const QString &entryFolder);
    // Takes the lock of the entry folder named `entryName` without waiting; null when someone
    // else holds it. Raises FileSystemFailure when the lock file cannot be written.
    [[nodiscard]] EntryLock tryLock(const QString &entryName) const;

private:
    QString m_cacheLocation;
    fileWork::StopFlag m_stop;
};

} // namespace tessaro
