/*
 * Keeps downloaded media in one folder per video and quality; an entry counts as usable only while
 * its marker file exists and is under a day old. Storing writes the marker last, touching it
 * restarts the day, and finding or pruning deletes entries that fail the test. The coroutines put
 * their file work in a lambda that captures copies of what it needs, then await it off the calling
 * thread. No index is held in memory, so the folder itself is the only record.
 */
#include "services/source_cache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

constexpr qint64 freshForMs = 24LL * 60 * 60 * 1000;

QString markerPath(const QString &entryFolder) {
    return QDir(entryFolder).filePath(u"complete"_s);
}

// Also true for a dangling link, which QFileInfo::exists does not see.
bool present(const QString &path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Creates the folder as well as naming it, so even a lookup in an unused cache leaves an empty
// "sources" folder behind and can fail when that folder cannot be made.
QString rootOf(const QString &cacheLocation) {
    QString base = cacheLocation;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty()) {
        const StateFailure missing(u"The platform reports no per-user cache folder."_s);
        throw FileSystemFailure(u"Cannot locate the application cache folder. Check platform "
                                "cache availability and retry. "_s +
                                    missing.description(),
                                QString());
    }
    const QString root = QDir(base).filePath(u"sources"_s);
    fileWork::makePath(root);
    return root;
}

// Video "abc" in quality "720p" gives "<root>/abc-720p".
QString entryOf(const QString &root, const QString &videoId, const QString &qualityName) {
    return QDir(root).filePath(videoId + u'-' + qualityName);
}

// Only the message changes; path, system error and reason are carried over, so a caller can still
// tell the cases apart.
FileSystemFailure prefixed(const QString &prefix, const FileSystemFailure &caught) {
    return FileSystemFailure(prefix + caught.message(), caught.path(), caught.osError(),
                             caught.reason());
}

} // namespace

SourceCache::SourceCache(QString cacheLocation, fileWork::StopFlag stop)
    : m_cacheLocation(std::move(cacheLocation)), m_stop(std::move(stop)) {}

QString SourceCache::root() const {
    return rootOf(m_cacheLocation);
}

bool SourceCache::isFresh(const QString &entryFolder) {
    const QFileInfo marker(markerPath(entryFolder));
    if (!marker.exists())
        return false;
    // A time in the future gives a negative age, which counts as fresh.
    const qint64 age = marker.lastModified().msecsTo(QDateTime::currentDateTime());
    // Strictly less: a marker aged exactly 86,400,000 ms is already stale.
    return age < freshForMs;
}

QCoro::Task<std::optional<QString>> SourceCache::find(QString videoId, QString qualityName) {
    auto work = [location = m_cacheLocation, videoId, qualityName]() -> std::optional<QString> {
        const QString entry = entryOf(rootOf(location), videoId, qualityName);
        if (!present(entry))
            return std::nullopt;
        if (isFresh(entry))
            return entry;
        // Reached for a stale entry and also for one without a marker, which a broken-off store
        // leaves. Removing it here means a failed deletion makes the lookup throw instead of
        // yielding nothing.
        fileWork::removeRecursively(entry);
        return std::nullopt;
    };
    co_return co_await fileWork::offThread(std::move(work));
}

// Restarts the 24 hours by setting the marker's time to now. It does not create the marker, so an
// entry that has gone or was never finished raises a failure.
QCoro::Task<void> SourceCache::touch(QString entryFolder) {
    auto work = [entryFolder] {
        const QString marker = markerPath(entryFolder);
        std::error_code error;
        std::filesystem::last_write_time(fileWork::fsPath(marker),
                                         std::filesystem::file_time_type::clock::now(), error);
        if (error)
            throw fileWork::failure(u"Cannot set the modification time"_s, marker, error);
    };
    co_await fileWork::offThread(std::move(work));
}

QCoro::Task<void> SourceCache::store(QString videoId, QString qualityName, QStringList files) {
    auto work = [location = m_cacheLocation, stop = m_stop, videoId, qualityName, files] {
        const QString entry = entryOf(rootOf(location), videoId, qualityName);
        // Clears an earlier entry of the same name, so that its files cannot mix with the new
        // ones; a missing folder is no error.
        fileWork::removeRecursively(entry);
        std::error_code error;
        std::filesystem::create_directory(fileWork::fsPath(entry), error);
        if (error)
            throw fileWork::failure(u"Creation failed"_s, entry, error);
        try {
            const QDir dir(entry);
            // Only the last part of each path is kept, so the names in `files` must differ: a
            // second "a.mp4" from another folder would overwrite the first.
            for (const QString &file : files)
                fileWork::copyFile(file, dir.filePath(QFileInfo(file).fileName()), stop);
            // The marker goes last: an entry without it is never taken for a finished one.
            QFile marker(markerPath(entry));
            if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw fileWork::failure(u"Cannot open file"_s, marker);
            marker.close();
        } catch (...) {
            // A stop request ends up here too, through copyFile. The half-filled entry goes before
            // the first failure is passed on.
            fileWork::removeRecursively(entry);
            throw;
        }
    };
    co_await fileWork::offThread(std::move(work));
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
            const QString root = rootOf(location);
            // The listing is finished before anything is deleted, since removing entries while a
            // directory iterator runs leaves open what it still reports.
            std::vector<std::filesystem::directory_entry> children;
            std::error_code error;
            std::filesystem::directory_iterator it(fileWork::fsPath(root), error);
            for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
                children.push_back(*it);
            if (error)
                throw fileWork::failure(u"Directory listing failed"_s, root, error);
            for (const auto &child : children) {
                const QString path = fileWork::fromFsPath(child.path());
                // The status of the child itself, not of what it points to: a link to a folder
                // takes the branch below, where just the link is removed and its target stays.
                const auto status = child.symlink_status(error);
                if (error)
                    throw fileWork::failure(u"Cannot read file attributes"_s, path, error);
                if (std::filesystem::is_directory(status)) {
                    if (!isFresh(path))
                        fileWork::removeRecursively(path);
                } else if (!std::filesystem::remove(child.path(), error) && error) {
                    // remove() also returns false without an error when the file has already gone,
                    // which is as good as deleted.
                    throw fileWork::failure(u"Deletion failed"_s, path, error);
                }
            }
        } catch (const FileSystemFailure &caught) {
            throw prefixed(u"Could not prune the source cache. Check cache folder access and "
                           "retry. "_s,
                           caught);
        }
    };
    co_await fileWork::offThread(std::move(work));
}

QCoro::Task<void> SourceCache::clear() {
    auto work = [location = m_cacheLocation] {
        try {
            // Takes the "sources" folder itself along with its entries; the next call that needs
            // the root makes it again.
            fileWork::removeRecursively(rootOf(location));
        } catch (const FileSystemFailure &caught) {
            throw prefixed(u"Could not clear the source cache. Check cache folder access and "
                           "retry. "_s,
                           caught);
        }
    };
    co_await fileWork::offThread(std::move(work));
}

} // namespace tessaro
