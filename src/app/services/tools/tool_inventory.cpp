/*
 * Runs each tool with its version option and turns the outcome into a ToolStatus: missing, broken
 * with a one-line problem, or available with a version. The coroutines work on a shared Private
 * rather than on the inventory, so one that is suspended when the inventory goes away still has
 * valid state. Single checks, the full list and the yt-dlp reading all go through the static
 * check, and only the yt-dlp reading keeps a result, tied to the file's stamp. Disposal sets a
 * flag and kills the active runners; a check tests that flag before it starts and again after its
 * tool has ended.
 */
#include "services/tools/tool_inventory.h"

#include "services/system/file_work.h"
#include "services/tools/tool_process.h"
#include "services/ytdlp/yt_dlp.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

struct ToolInventoryTexts {
    Q_DECLARE_TR_FUNCTIONS(ToolInventory)
};

// Cuts tool output to its first line for a status text. The second trim drops the carriage return
// of a Windows line end: "bad option\r\nusage" gives "bad option". A 400-unit line becomes 300
// units plus the ellipsis.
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
    std::shared_ptr<YtDlp> ytDlp;
    Today today;
    std::chrono::milliseconds timeLimit = 20s;
    bool disposed = false;
    // One runner per check in progress, because a runner refuses a second run while its first is
    // going; dispose() reaches them through this list.
    QList<std::shared_ptr<ToolProcess>> activeProcesses;
    // Set together with ytDlpStatus, and only after an available reading, so a missing or broken
    // yt-dlp is read again on each call.
    std::optional<FileStamp> ytDlpStamp;
    std::optional<ToolStatus> ytDlpStatus;

    [[nodiscard]] QDate currentDate() const { return today ? today() : QDate::currentDate(); }
    void ensureActive() const {
        if (disposed)
            throw StoppedFailure(fileWork::stoppedMessage());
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
        //: What is wrong with a tool, shown after its name ("yt-dlp: not found in the tools
        //: folder").
        status.problem = ToolInventoryTexts::tr("not found in the tools folder");
        co_return status;
    }

    auto runner = std::make_shared<ToolProcess>();
    // Registered before the first suspension, so that dispose() can kill the tool while this check
    // waits.
    self->activeProcesses.append(runner);
    std::optional<ToolResult> result;
    std::exception_ptr failure;
    try {
        if (name == u"yt-dlp"_s) {
            YtDlp::Options options;
            // A plain pointer: the local shared_ptr keeps the runner alive until the awaited run
            // is over.
            options.runner = runner.get();
            options.timeLimit = self->timeLimit;
            QCoro::Task<YtDlpResult> running =
                self->ytDlp->run(YtDlpCall::version, {versionOption(name)}, std::move(options));
            const YtDlpResult answer = co_await std::move(running);
            result = answer.output;
        } else {
            QCoro::Task<ToolResult> running =
                runner->run(status.path, {versionOption(name)}, {}, self->timeLimit);
            result = co_await std::move(running);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached on success and on failure alike, since the failure was stored instead of leaving the
    // function.
    self->activeProcesses.removeOne(runner);
    // Comes before the result is judged: a tool killed by dispose() must raise the stop, not be
    // reported as broken.
    self->ensureActive();

    // Preset for the early returns below; only a version that could be read changes it.
    status.state = ToolStatus::State::broken;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const TimeoutFailure &) {
            status.problem = ToolInventoryTexts::tr(
                "no answer within %n seconds", nullptr,
                int(std::chrono::duration_cast<std::chrono::seconds>(self->timeLimit).count()));
        } catch (const Failure &startFailure) {
            //: %1 is the system's reason.
            status.problem =
                ToolInventoryTexts::tr("cannot start: %1").arg(oneLine(startFailure.message()));
        }
        co_return status;
    }
    if (result->exitCode != 0) {
        // Standard output stands in when standard error is blank: exit code 2 with only "bad
        // option" on standard output reads "exited with code 2: bad option".
        const QString said = oneLine(result->stderrText.trimmed().isEmpty() ? result->stdoutText
                                                                            : result->stderrText);
        status.problem = ToolInventoryTexts::tr("exited with code %1").arg(result->exitCode);
        if (!said.isEmpty())
            //: %1 is the exit code, %2 what the tool printed (not translated).
            status.problem = ToolInventoryTexts::tr("exited with code %1: %2")
                                 .arg(QString::number(result->exitCode), said);
        co_return status;
    }
    const std::optional<QString> version = versionFromOutput(name, result->stdoutText);
    if (!version) {
        status.problem = ToolInventoryTexts::tr("printed no version");
        co_return status;
    }
    status.state = ToolStatus::State::available;
    status.version = *version;
    applyYtDlpAge(status, self->currentDate());
    co_return status;
}

ToolInventory::ToolInventory(BundledTools tools, Today today) : d(std::make_shared<Private>()) {
    // Must come before the move below, which empties `tools`.
    d->ytDlp = std::make_shared<YtDlp>(tools);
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
    // Keeps the state alive across the suspensions. The tools run one after another, so their
    // waits add up.
    const std::shared_ptr<Private> self = d;
    QList<ToolStatus> statuses;
    for (const QString &name : toolNames()) {
        QCoro::Task<ToolStatus> reading = Private::check(self, name);
        statuses.append(co_await std::move(reading));
    }
    co_return statuses;
}

QCoro::Task<ToolStatus> ToolInventory::ytDlp() {
    const std::shared_ptr<Private> self = d;
    const FileStamp stamp = stampOf(self->ytDlp->executable());
    if (self->ytDlpStatus && self->ytDlpStamp == stamp) {
        // This path skips check(), so the stop has to be tested here.
        self->ensureActive();
        ToolStatus cached = *self->ytDlpStatus;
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
    // A copy, so that a check removing its runner cannot disturb the loop.
    const auto processes = d->activeProcesses;
    for (const auto &process : processes)
        process->dispose();
}

void ToolInventory::setTimeLimit(std::chrono::milliseconds limit) {
    d->timeLimit = limit;
}

} // namespace tessaro
