#include "services/pipeline/source_cache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct SourceCacheTexts {
    Q_DECLARE_TR_FUNCTIONS(SourceCache)
};

constexpr qint64 freshForMs = 24LL * 60 * 60 * 1000;

QString markerPath(const QString &entryFolder) {
    return QDir(entryFolder).filePath(u"complete"_s);
}

// Also true for a dangling link, which QFileInfo::exists does not see.
bool present(const QString &path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The folder that holds the root, created if missing.
QString baseOf(const QString &cacheLocation) {
    QString base = cacheLocation;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty()) {
        const StateFailure missing(
            SourceCacheTexts::tr("The platform reports no per-user cache folder."));
        //: %1 is the reason.
        throw FileSystemFailure(SourceCacheTexts::tr("Cannot locate the application cache "
                                                     "folder. Check platform cache availability "
                                                     "and retry. %1")
                                    .arg(missing.description()),
                                QString());
    }
    return base;
}

QString rootOf(const QString &cacheLocation) {
    const QString root = QDir(baseOf(cacheLocation)).filePath(u"sources"_s);
    fileWork::makePath(root);
    return root;
}

QString entryName(const QString &videoId, const QString &qualityName) {
    return videoId + u'-' + qualityName;
}

// The locks live beside the root, not in it: a clear deletes the root, and a prune deletes every
// file in it, which would break a lock that another process holds.
SourceCache::EntryLock lockOf(const QString &cacheLocation, const QString &entryName) {
    const QString folder = QDir(baseOf(cacheLocation)).filePath(u"source-locks"_s);
    fileWork::makePath(folder);
    auto lock = std::make_shared<QLockFile>(QDir(folder).filePath(entryName + u".lock"_s));
    // A lock is stale only when the process that took it has gone, however long a clip takes.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        return nullptr;
    const auto error = lock->error() == QLockFile::PermissionError
                           ? std::make_error_code(std::errc::permission_denied)
                           : std::make_error_code(std::errc::io_error);
    throw fileWork::failure(SourceCacheTexts::tr("Cannot lock the cache entry"), lock->fileName(),
                            error);
}

std::vector<std::filesystem::directory_entry> childrenOf(const QString &folder) {
    std::vector<std::filesystem::directory_entry> children;
    std::error_code error;
    std::filesystem::directory_iterator it(fileWork::fsPath(folder), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        children.push_back(*it);
    if (error)
        throw fileWork::failure(SourceCacheTexts::tr("Directory listing failed"), folder, error);
    return children;
}

// A folder, not a link to one.
bool isFolder(const std::filesystem::directory_entry &child) {
    std::error_code error;
    const auto status = child.symlink_status(error);
    if (error)
        throw fileWork::failure(SourceCacheTexts::tr("Cannot read file attributes"),
                                fileWork::fromFsPath(child.path()), error);
    return std::filesystem::is_directory(status);
}

void removeFile(const std::filesystem::directory_entry &child) {
    std::error_code error;
    if (!std::filesystem::remove(child.path(), error) && error)
        throw fileWork::failure(SourceCacheTexts::tr("Deletion failed"),
                                fileWork::fromFsPath(child.path()), error);
}

// `caught` with its message put into `sentence` (at %1).
FileSystemFailure reworded(const QString &sentence, const FileSystemFailure &caught) {
    return FileSystemFailure(sentence.arg(caught.message()), caught.path(), caught.osError(),
                             caught.reason());
}

} // namespace

SourceCache::SourceCache(QString cacheLocation, fileWork::StopFlag stop)
    : m_cacheLocation(std::move(cacheLocation)), m_stop(std::move(stop)) {}

QString SourceCache::root() const {
    return rootOf(m_cacheLocation);
}

SourceCache::EntryLock SourceCache::tryLock(const QString &entryName) const {
    return lockOf(m_cacheLocation, entryName);
}

bool SourceCache::isFresh(const QString &entryFolder) {
    const QFileInfo marker(markerPath(entryFolder));
    if (!marker.exists())
        return false;
    // A time in the future gives a negative age, which counts as fresh.
    const qint64 age = marker.lastModified().msecsTo(QDateTime::currentDateTime());
    return age < freshForMs;
}

QCoro::Task<std::optional<SourceCache::Entry>> SourceCache::find(QString videoId,
                                                                 QString qualityName) {
    const QString name = entryName(videoId, qualityName);
    // Taken here rather than on the pool thread: a lock handed back through a future would
    // live on in the future's result until the pool lets go of it.
    EntryLock lock = tryLock(name);
    // Held elsewhere: perhaps half written by another process's store, so not even looked at.
    if (!lock)
        co_return std::nullopt;
    auto work = [location = m_cacheLocation, name]() -> std::optional<QString> {
        const QString entry = QDir(rootOf(location)).filePath(name);
        if (!present(entry))
            return std::nullopt;
        if (isFresh(entry))
            return entry;
        fileWork::removeRecursively(entry);
        return std::nullopt;
    };
    const std::optional<QString> folder = co_await fileWork::offThread(std::move(work));
    if (!folder)
        co_return std::nullopt;
    co_return Entry{*folder, std::move(lock)};
}

QCoro::Task<void> SourceCache::touch(QString entryFolder) {
    auto work = [entryFolder] {
        const QString marker = markerPath(entryFolder);
        std::error_code error;
        std::filesystem::last_write_time(fileWork::fsPath(marker),
                                         std::filesystem::file_time_type::clock::now(), error);
        if (error)
            throw fileWork::failure(SourceCacheTexts::tr("Cannot set the modification time"),
                                    marker, error);
    };
    co_await fileWork::offThread(std::move(work));
}

QCoro::Task<bool> SourceCache::store(QString videoId, QString qualityName, QStringList files) {
    auto work = [location = m_cacheLocation, stop = m_stop, videoId, qualityName, files] {
        const QString name = entryName(videoId, qualityName);
        const QString entry = QDir(rootOf(location)).filePath(name);
        // Another process reads the entry or writes it: both copies are as good as each other.
        const EntryLock lock = lockOf(location, name);
        if (!lock)
            return false;
        fileWork::removeRecursively(entry);
        std::error_code error;
        // With its parents: a clear in another process may just have removed the root.
        std::filesystem::create_directories(fileWork::fsPath(entry), error);
        if (error)
            throw fileWork::failure(SourceCacheTexts::tr("Creation failed"), entry, error);
        try {
            const QDir dir(entry);
            for (const QString &file : files)
                fileWork::copyFile(file, dir.filePath(QFileInfo(file).fileName()), stop);
            // The marker goes last: an entry without it is never taken for a finished one.
            QFile marker(markerPath(entry));
            if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw fileWork::failure(SourceCacheTexts::tr("Cannot open file"), marker);
            marker.close();
        } catch (...) {
            fileWork::removeRecursively(entry);
            throw;
        }
        return true;
    };
    co_return co_await fileWork::offThread(std::move(work));
}

QCoro::Task<void> SourceCache::invalidate(QString entryFolder) {
    auto work = [entryFolder] {
        if (present(entryFolder))
            fileWork::removeRecursively(entryFolder);
    };
    co_await fileWork::offThread(std::move(work));
}

QCoro::Task<void> SourceCache::prune() {
    auto work = [location = m_cacheLocation] {
        try {
            for (const auto &child : childrenOf(rootOf(location))) {
                if (!isFolder(child)) {
                    removeFile(child);
                    continue;
                }
                const QString path = fileWork::fromFsPath(child.path());
                if (isFresh(path))
                    continue;
                const EntryLock lock = lockOf(location, QFileInfo(path).fileName());
                // Another process may have stored it afresh before the lock was taken.
                if (lock && !isFresh(path))
                    fileWork::removeRecursively(path);
            }
        } catch (const FileSystemFailure &caught) {
            //: %1 is what failed ("Deletion failed").
            throw reworded(SourceCacheTexts::tr("Could not prune the source cache. Check cache "
                                                "folder access and retry. %1"),
                           caught);
        }
    };
    co_await fileWork::offThread(std::move(work));
}

QCoro::Task<void> SourceCache::clear() {
    auto work = [location = m_cacheLocation] {
        try {
            const QString root = rootOf(location);
            bool kept = false;
            for (const auto &child : childrenOf(root)) {
                if (!isFolder(child)) {
                    removeFile(child);
                    continue;
                }
                const QString path = fileWork::fromFsPath(child.path());
                if (const EntryLock lock = lockOf(location, QFileInfo(path).fileName()))
                    fileWork::removeRecursively(path);
                else
                    kept = true;
            }
            // The root goes too unless it still holds something: a held entry, or one that
            // another process began to store after the listing.
            std::error_code error;
            if (!kept && !std::filesystem::remove(fileWork::fsPath(root), error) && error &&
                error != std::errc::directory_not_empty)
                throw fileWork::failure(SourceCacheTexts::tr("Deletion failed"), root, error);
        } catch (const FileSystemFailure &caught) {
            //: %1 is what failed ("Deletion failed").
            throw reworded(SourceCacheTexts::tr("Could not clear the source cache. Check cache "
                                                "folder access and retry. %1"),
                           caught);
        }
    };
    co_await fileWork::offThread(std::move(work));
}

} // namespace tessaro
