/*
 * Finds out whether the bundled tools run, and in which version, by starting each with its version
 * option and sorting the outcome into missing, broken or available. checkAll() goes through them
 * one after another, while ytDlp() reuses its last good answer as long as the file's stamp is
 * unchanged. The coroutines share ownership of the private state, so one still suspended when the
 * inventory is destroyed finds it intact on resuming, sees the disposed flag and ends with
 * StoppedFailure.
 */
#include "services/tool_inventory.h"

#include "services/tool_process.h"
#include "support/failures.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

// Trimming first skips leading blank lines, so the first line with text is kept. A line of 400
// code units becomes 300 plus the ellipsis.
QString oneLine(const QString &text) {
    QString line = text.trimmed().section(u'\n', 0, 0).trimmed();
    if (line.size() > 300)
        line = line.left(300) + u"…"_s;
    return line;
}

// What identifies one file's contents cheaply: an update replaces the file.
struct FileStamp {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

FileStamp stampOf(const QString &path) {
    const QFileInfo info(path);
    return {path, info.lastModified(), info.size()};
}

} // namespace

struct ToolInventory::Private {
    BundledTools tools;
    Today today;
    std::chrono::milliseconds timeLimit = 20s;
    bool disposed = false;
    // Runs in progress, listed by check() for as long as they last so that dispose() can reach
    // them.
    QList<std::shared_ptr<ToolProcess>> activeProcesses;
    // Set together with ytDlpStatus, and only after a check that found the tool available; a
    // missing or broken one is checked again each time.
    std::optional<FileStamp> ytDlpStamp;
    std::optional<ToolStatus> ytDlpStatus;

    // An unset `today` means the system's date.
    [[nodiscard]] QDate currentDate() const { return today ? today() : QDate::currentDate(); }
    void ensureActive() const {
        if (disposed)
            throw StoppedFailure(u"Processing was stopped."_s);
    }

    static QCoro::Task<ToolStatus> check(std::shared_ptr<Private> self, QString name);
};

QCoro::Task<ToolStatus> ToolInventory::Private::check(std::shared_ptr<Private> self, QString name) {
    self->ensureActive();
    ToolStatus status;
    status.name = name;
    status.path = self->tools.executable(name);
    if (!QFileInfo::exists(status.path)) {
        status.state = ToolStatus::State::missing;
        status.problem = u"not found in the tools folder"_s;
        co_return status;
    }

    auto runner = std::make_shared<ToolProcess>();
    self->activeProcesses.append(runner);
    std::optional<ToolResult> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<ToolResult> running =
            runner->run(status.path, {versionOption(name)}, {}, self->timeLimit);
        result = co_await std::move(running);
    } catch (...) {
        // Kept for later instead of handled here, so that the runner is taken off the list and the
        // stop is checked after a failure too.
        failure = std::current_exception();
    }
    self->activeProcesses.removeOne(runner);
    // A stop comes before whatever the run gave: dispose() makes the run fail, and that must not
    // be reported as the tool's own trouble.
    self->ensureActive();

    // The early returns below all report a broken tool; the state changes only once a version has
    // been read.
    status.state = ToolStatus::State::broken;
    if (failure) {
        try {
            // Rethrown to sort the failure by type; one that matches neither handler goes on to
            // the caller.
            std::rethrow_exception(failure);
        } catch (const TimeoutFailure &) {
            // The cast drops fractions: the default limit reads as 20 seconds, one of 1500 ms as
            // 1.
            status.problem = u"no answer within %1 seconds"_s.arg(
                std::chrono::duration_cast<std::chrono::seconds>(self->timeLimit).count());
        } catch (const Failure &startFailure) {
            status.problem = u"cannot start: "_s + oneLine(startFailure.message());
        }
        co_return status;
    }
    if (result->exitCode != 0) {
        // Standard output stands in when standard error is blank; with both blank, exit code 3
        // reads just "exited with code 3".
        const QString said = oneLine(result->stderrText.trimmed().isEmpty() ? result->stdoutText
                                                                            : result->stderrText);
        status.problem = u"exited with code %1"_s.arg(result->exitCode) +
                         (said.isEmpty() ? QString() : u": "_s + said);
        co_return status;
    }
    const std::optional<QString> version = versionFromOutput(name, result->stdoutText);
    if (!version) {
        status.problem = u"printed no version"_s;
        co_return status;
    }
    status.state = ToolStatus::State::available;
    status.version = *version;
    applyYtDlpAge(status, self->currentDate());
    co_return status;
}

ToolInventory::ToolInventory(BundledTools tools, Today today) : d(std::make_shared<Private>()) {
    d->tools = std::move(tools);
    d->today = std::move(today);
}

ToolInventory::~ToolInventory() {
    dispose();
}

QStringList ToolInventory::toolNames() {
    return {u"yt-dlp"_s, u"ffmpeg"_s, u"ffprobe"_s, u"deno"_s};
}

const BundledTools &ToolInventory::tools() const {
    return d->tools;
}

QDate ToolInventory::today() const {
    return d->currentDate();
}

QCoro::Task<ToolStatus> ToolInventory::check(QString name) {
    return Private::check(d, std::move(name));
}

QCoro::Task<QList<ToolStatus>> ToolInventory::checkAll() {
    // A copy of the pointer in the coroutine itself, because `this` may be gone after an await.
    const std::shared_ptr<Private> self = d;
    QList<ToolStatus> statuses;
    // A missing or broken tool comes back as a status and the loop goes on; a stop ends it with an
    // exception and no list.
    for (const QString &name : toolNames()) {
        QCoro::Task<ToolStatus> reading = Private::check(self, name);
        statuses.append(co_await std::move(reading));
    }
    co_return statuses;
}

QCoro::Task<ToolStatus> ToolInventory::ytDlp() {
    const std::shared_ptr<Private> self = d;
    const FileStamp stamp = stampOf(self->tools.executable(u"yt-dlp"_s));
    if (self->ytDlpStatus && self->ytDlpStamp == stamp) {
        // The cached path starts no check, so it has to test for a stop itself.
        self->ensureActive();
        ToolStatus cached = *self->ytDlpStatus;
        // Worked out again on a copy, as the day may have changed since the tool was read.
        applyYtDlpAge(cached, self->currentDate());
        co_return cached;
    }
    QCoro::Task<ToolStatus> reading = Private::check(self, u"yt-dlp"_s);
    ToolStatus status = co_await std::move(reading);
    // A file that changed while it was read is read again next time.
    if (status.isAvailable() && stampOf(status.path) == stamp) {
        self->ytDlpStamp = stamp;
        self->ytDlpStatus = status;
    }
    co_return status;
}

void ToolInventory::dispose() {
    d->disposed = true;
    // Loops over a copy, so that check() removing a finished run from the list cannot disturb the
    // iteration.
    const auto processes = d->activeProcesses;
    for (const auto &process : processes)
        process->dispose();
}

void ToolInventory::setTimeLimit(std::chrono::milliseconds limit) {
    // Applies to runs started from now on; one in progress keeps the limit it was started with.
    d->timeLimit = limit;
}

} // namespace tessaro
