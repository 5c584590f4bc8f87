/*
 * File operations that report trouble as a FileSystemFailure with the native path, the system's
 * wording and a coarse reason. Errors come in two forms, std::error_code from the standard library
 * and system calls, and QFile's own state, and one failure() overload serves each. Copying polls a
 * shared stop flag and syncs the data before closing. Renaming never knowingly replaces a file,
 * stepping down through weaker methods where the file system lacks the better one.
 */
#include "services/system/file_work.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h> // renameat2
#include <unistd.h>
#endif

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tessaro::fileWork {

namespace {

struct FileWorkTexts {
    Q_DECLARE_TR_FUNCTIONS(FileWork)
};

// Comparing with std::errc goes through the error's category, so errno values and Windows system
// codes are both matched by the same tests.
FileSystemFailure::Reason reasonOf(std::error_code error) {
    if (error == std::errc::file_exists)
        return FileSystemFailure::Reason::alreadyExists;
    if (error == std::errc::no_such_file_or_directory)
        return FileSystemFailure::Reason::notFound;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return FileSystemFailure::Reason::accessDenied;
    return FileSystemFailure::Reason::other;
}

std::error_code lastError() {
#ifdef Q_OS_WIN
    return {int(GetLastError()), std::system_category()};
#else
    return {errno, std::generic_category()};
#endif
}

// Waits until what was written to `file` is on the disk, so that a power cut after this cannot
// leave it empty or short (file systems allocate lazily).
void syncToDisk(QFile &file) {
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (!FlushFileBuffers(handle))
        throw failure(FileWorkTexts::tr("Cannot write file"), file.fileName(), lastError());
#else
    if (::fsync(file.handle()) != 0)
        throw failure(FileWorkTexts::tr("Cannot write file"), file.fileName(), lastError());
#endif
}

} // namespace

// Eight draws from 36 characters give about 2.8 trillion endings. bounded(36) yields 0 to 35,
// which keeps the array's closing null out of reach. A clash is still possible, so callers must
// handle a name that is taken.
QString uniqueEnding() {
    static constexpr char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    QString ending;
    for (int i = 0; i < 8; ++i)
        ending += QChar(letters[QRandomGenerator::global()->bounded(36)]);
    return ending;
}

QString stoppedMessage() {
    return FileWorkTexts::tr("Processing was stopped.");
}

// A null flag means the work cannot be stopped. Relaxed order is enough, as the flag is only a
// signal and no other data is read on the strength of it.
void ensureRunning(const StopFlag &stop) {
    if (stop && stop->load(std::memory_order_relaxed))
        throw StoppedFailure(stoppedMessage());
}

// Outside Windows the path is built from the bytes of Qt's file name encoding, and fromFsPath
// decodes with the matching call, so names go both ways by the same rule.
std::filesystem::path fsPath(const QString &path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromFsPath(const std::filesystem::path &path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

// The system's own words for the error, as the user's other programs show them.
QString reasonText(std::error_code error) {
    if (!error)
        return {};
#ifdef Q_OS_WIN
    if (error.category() == std::system_category())
        return qt_error_string(error.value()).trimmed();
#endif
    return QString::fromLocal8Bit(error.message());
}

FileSystemFailure failure(const QString &message, const QString &path, std::error_code error) {
    return FileSystemFailure(message, QDir::toNativeSeparators(path), reasonText(error),
                             reasonOf(error));
}

// For errors QFile reports itself. Only a permission error is told apart, so a missing file gives
// `other` here, not `notFound`.
FileSystemFailure failure(const QString &message, const QFile &file) {
    const auto reason = file.error() == QFileDevice::PermissionsError
                            ? FileSystemFailure::Reason::accessDenied
                            : FileSystemFailure::Reason::other;
    return FileSystemFailure(message, QDir::toNativeSeparators(file.fileName()), file.errorString(),
                             reason);
}

// Makes missing parents too; a folder that already exists is no error.
void makePath(const QString &path) {
    std::error_code error;
    std::filesystem::create_directories(fsPath(path), error);
    if (error)
        throw failure(FileWorkTexts::tr("Creation failed"), path, error);
}

// A path that does not exist is no error, so callers need not look first. Links inside the tree
// are removed without following them.
void removeRecursively(const QString &path) {
    std::error_code error;
    std::filesystem::remove_all(fsPath(path), error);
    if (error)
        throw failure(FileWorkTexts::tr("Deletion failed"), path, error);
}

QString makeUniqueFolder(const QString &parent, const QString &prefix) {
    // A name that is taken is tried again with another ending; any other error is final.
    for (int attempt = 0;; ++attempt) {
        const QString path = QDir(parent).filePath(prefix + uniqueEnding());
        std::error_code error;
        // True only when this call made the folder. False without an error means a folder of that
        // name was there before, and using it would share it with its owner.
        if (std::filesystem::create_directory(fsPath(path), error))
            return path;
        // Attempts 0 to 99 go round again, so the 101st clash in a row is the one that raises
        // file_exists.
        if (!error && attempt < 100)
            continue;
        throw failure(FileWorkTexts::tr("Creation of temporary directory failed"), path,
                      error ? error : std::make_error_code(std::errc::file_exists));
    }
}

// Overwrites `to`. After a failure or a stop the partial output stays on the disk, and removing it
// is up to the caller, as SourceCache::store does with its whole entry.
void copyFile(const QString &from, const QString &to, const StopFlag &stop) {
    QFile input(from);
    QFile output(to);
    std::exception_ptr pending;
    try {
        ensureRunning(stop);
        if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw failure(FileWorkTexts::tr("Cannot open file"), input);
        ensureRunning(stop);
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw failure(FileWorkTexts::tr("Cannot open file"), output);
        QByteArray buffer(copyBufferSize, Qt::Uninitialized);
        for (;;) {
            ensureRunning(stop);
            const qint64 read = input.read(buffer.data(), copyBufferSize);
            // Checked on both sides of the read, which may block for long on a slow disk, so a
            // stop request in the meantime does not lead to another write.
            ensureRunning(stop);
            if (read < 0)
                throw failure(FileWorkTexts::tr("Cannot read file"), input);
            if (read == 0)
                break;
            // One write may take fewer bytes than offered: with 10 read and 6 written, the next
            // round offers the remaining 4 from offset 6.
            for (qint64 written = 0; written < read;) {
                const qint64 n = output.write(buffer.constData() + written, read - written);
                if (n < 0)
                    throw failure(FileWorkTexts::tr("Cannot write file"), output);
                written += n;
            }
        }
        ensureRunning(stop);
        if (!output.flush())
            throw failure(FileWorkTexts::tr("Cannot write file"), output);
        // Must come before the close below, as it needs the open file's handle.
        syncToDisk(output);
        ensureRunning(stop);
    } catch (...) {
        // Held back instead of thrown on, so that the closing steps below run on success and
        // failure alike.
        pending = std::current_exception();
    }
    // The output is closed first; a failure to close it wins, as the data may not be complete.
    if (output.isOpen()) {
        // Forgets an error left by an earlier write; otherwise the test after close() would report
        // that one as a failure to close.
        output.unsetError();
        output.close();
        if (output.error() != QFileDevice::NoError)
            pending =
                std::make_exception_ptr(failure(FileWorkTexts::tr("Cannot close file"), output));
    }
    input.close();
    if (pending)
        std::rethrow_exception(pending);
}

// True means the file now has the new name; false means the name is taken and the file keeps its
// old one. Anything else throws, so a caller can answer false by trying another name.
bool renameWithoutReplacing(const QString &from, const QString &to) {
#ifdef Q_OS_WIN
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    // Without MOVEFILE_REPLACE_EXISTING a taken name fails; write-through returns only once the
    // new name is on the disk.
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(source.utf16()),
                    reinterpret_cast<const wchar_t *>(target.utf16()), MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return false;
    throw failure(FileWorkTexts::tr("Cannot rename file"), to,
                  {int(error), std::system_category()});
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno == EEXIST)
        return false;
    // These three codes say that the flag or the call is not supported, which is worth another
    // method. Others, such as a missing source, would fail again and are final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        throw failure(FileWorkTexts::tr("Cannot rename file"), to, lastError());
    // A file system without the flag (some network and user-space ones): a new hard link never
    // replaces a file either.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // EPERM and ENOTSUP are how a file system without hard links answers; only they lead on to the
    // last method.
    if (errno != EPERM && errno != ENOTSUP)
        throw failure(FileWorkTexts::tr("Cannot rename file"), to, lastError());
    // Nor hard links (FAT and the like): the name is looked at, then taken. Only here could another
    // program slip a file in between, and the file systems in question have no better means.
    const QFileInfo existing(to);
    // exists() follows links and is false for a dangling one, yet rename would replace that link,
    // so links are asked about separately.
    if (existing.exists() || existing.isSymLink())
        return false;
    if (::rename(source.constData(), target.constData()) != 0)
        throw failure(FileWorkTexts::tr("Cannot rename file"), to, lastError());
    return true;
#endif
}

// A new name is stored in its folder, not in the file, so this belongs after the rename to make
// the name last through a power cut. It is a best effort: a folder that cannot be opened or synced
// is passed over in silence, and on Windows, where the rename itself writes through, nothing is
// done.
void syncFolder(const QString &folder) {
#ifndef Q_OS_WIN
    const int handle =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
#else
    Q_UNUSED(folder);
#endif
}

} // namespace tessaro::fileWork
