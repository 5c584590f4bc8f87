#include "services/pipeline/work_folders.h"

#include "services/system/file_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace tessaro::workFolders {

namespace {

struct WorkFoldersTexts {
    Q_DECLARE_TR_FUNCTIONS(WorkFolders)
};

const QString partialMark = u".partial-"_s;

std::shared_ptr<QLockFile> lockFor(const QString &folder) {
    auto lock = std::make_shared<QLockFile>(folder + u".lock"_s);
    // Stale only when the process that took it has gone, however long a run takes.
    lock->setStaleLockTime(0);
    return lock;
}

// The lock of the run that used `folder`, taken when no live process holds it; null otherwise.
std::shared_ptr<QLockFile> takeIfDead(const QString &folder) {
    auto lock = lockFor(folder);
    return lock->tryLock(0) ? lock : nullptr;
}

bool isWorkFolderName(const QString &name) {
    return name.startsWith(prefix()) && name.size() > prefix().size() && !name.contains(u'/') &&
           !name.contains(u'\\');
}

} // namespace

QString prefix() {
    return u"yt-clip-"_s;
}

QString catalogPrefix() {
    return u"tessaro-catalog-"_s;
}

QString cookiesPrefix() {
    return u"tessaro-cookies-"_s;
}

WorkFolder create(const QString &parent, const QString &namePrefix) {
    for (int attempt = 0;; ++attempt) {
        const QString path = QDir(parent).filePath(namePrefix + fileWork::uniqueEnding());
        // The lock first: a sweep in another process never sees the folder without it.
        auto lock = lockFor(path);
        if (!lock->tryLock(0)) {
            if (attempt < 100)
                continue;
            throw fileWork::failure(WorkFoldersTexts::tr("Creation of temporary directory failed"),
                                    path, std::make_error_code(std::errc::device_or_resource_busy));
        }
        std::error_code error;
        if (std::filesystem::create_directory(fileWork::fsPath(path), error))
            return {path, std::move(lock)};
        if (!error && attempt < 100)
            continue; // a dead run's folder of the same name: the next sweep takes it
        throw fileWork::failure(WorkFoldersTexts::tr("Creation of temporary directory failed"),
                                path, error ? error : std::make_error_code(std::errc::file_exists));
    }
}

int sweepDead(const QString &parent) {
    int removed = 0;
    const QDir folder(parent);
    const QStringList patterns{prefix() + u'*', catalogPrefix() + u'*', cookiesPrefix() + u'*'};
    const QStringList names = folder.entryList(
        patterns, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        const auto lock = takeIfDead(path);
        if (!lock)
            continue;
        try {
            fileWork::removeRecursively(path);
            ++removed;
        } catch (const FileSystemFailure &) {
            // Left for the next sweep.
        }
    }
    // Locks whose run died between taking the lock and making its folder.
    for (const QString &name : folder.entryList(
             {prefix() + u"*.lock"_s, catalogPrefix() + u"*.lock"_s, cookiesPrefix() + u"*.lock"_s},
             QDir::Files)) {
        const QString path = folder.filePath(name.chopped(5));
        if (!QFileInfo::exists(path))
            takeIfDead(path);
    }
    return removed;
}

void sweepDeadInBackground(const QString &parent) {
    (void)QtConcurrent::run([parent] { sweepDead(parent); });
}

int sweepDeadPartials(const QString &outputFolder, const QString &workParent) {
    int removed = 0;
    const QDir folder(outputFolder);
    const QStringList names = folder.entryList({u".*"_s + partialMark + prefix() + u'*'},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString run = name.mid(name.lastIndexOf(partialMark) + partialMark.size());
        if (!isWorkFolderName(run))
            continue;
        const auto lock = takeIfDead(QDir(workParent).filePath(run));
        if (!lock)
            continue;
        removed += QFile::remove(folder.filePath(name)) ? 1 : 0;
    }
    return removed;
}

} // namespace tessaro::workFolders
