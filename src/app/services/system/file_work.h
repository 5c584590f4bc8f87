// File and folder work that may take longer than a frame (copies of media, recursive deletes)
// runs on a pool thread through `offThread`, which resumes the awaiting coroutine on its own
// thread with the result or the failure. The synchronous helpers below are meant to be called
// inside such work; they raise FileSystemFailure with the operating system's reason.
#pragma once

#include "support/failures.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

class QFile;

namespace tessaro::fileWork {

// One buffer of this size per copy; a stop is noticed between two chunks.
inline constexpr qint64 copyBufferSize = 262144;

// Set once to stop work in progress for good; shared with the pool threads doing the work.
using StopFlag = std::shared_ptr<std::atomic<bool>>;

[[nodiscard]] QString stoppedMessage();
// Raises StoppedFailure("Processing was stopped.") if the flag is set.
void ensureRunning(const StopFlag &stop);

[[nodiscard]] std::filesystem::path fsPath(const QString &path);
[[nodiscard]] QString fromFsPath(const std::filesystem::path &path);
[[nodiscard]] FileSystemFailure failure(const QString &message, const QString &path,
                                        std::error_code error);
[[nodiscard]] FileSystemFailure failure(const QString &message, const QFile &file);

// Creates the folder and its missing parents.
void makePath(const QString &path);
// Deletes a file, a link (not its target) or a folder with everything in it; nothing if absent.
void removeRecursively(const QString &path);
// Eight random letters and digits, for names that must not be taken.
[[nodiscard]] QString uniqueEnding();
// Creates a new folder `prefix` + a unique ending inside `parent` and yields its path.
[[nodiscard]] QString makeUniqueFolder(const QString &parent, const QString &prefix);

// Streams `from` into `to` (created or truncated) through one 256 KiB buffer, checking `stop`
// before and after every read, and returns once the copy is on the disk. A stop raises
// StoppedFailure("Processing was stopped."). The output is closed before the input, also on
// failure.
void copyFile(const QString &from, const QString &to, const StopFlag &stop);

// Gives the file `from` the name `to` in one step, never replacing what is there: false when `to`
// is taken (also by a dangling link), and `from` is left as it was.
[[nodiscard]] bool renameWithoutReplacing(const QString &from, const QString &to);

// Asks the system to put the folder's entries (new names, renames) on the disk, where the platform
// has such a call; what cannot be done is left undone, as the files themselves are already safe.
void syncFolder(const QString &folder);

namespace detail {
template <typename T> using Outcome = std::variant<std::exception_ptr, T>;
struct Done {};
} // namespace detail

// Runs `work` on the global thread pool; the awaiting coroutine resumes on its own thread with
// what `work` returned or with the failure it raised. Name the lambda before awaiting: g++ 12
// destroys a capturing lambda twice when it is a temporary inside a co_await expression.
template <typename F> QCoro::Task<std::invoke_result_t<F>> offThread(F work) {
    using T = std::invoke_result_t<F>;
    using Stored = std::conditional_t<std::is_void_v<T>, detail::Done, T>;
    auto future = QtConcurrent::run([work = std::move(work)]() -> detail::Outcome<Stored> {
        try {
            if constexpr (std::is_void_v<T>) {
                work();
                return detail::Done{};
            } else {
                return work();
            }
        } catch (...) {
            return std::current_exception();
        }
    });
    detail::Outcome<Stored> outcome = co_await future;
    if (auto *error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<T>)
        co_return std::get<Stored>(std::move(outcome));
}

} // namespace tessaro::fileWork
