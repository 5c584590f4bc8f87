/*
 * Brings the installed yt-dlp up to date by letting it replace itself, and reports what came of it
 * as a YtDlpUpdate. A run checks the installed copy, duplicates it into the user's own tools
 * folder when the one in use lies elsewhere, starts the self-update there, then checks again. The
 * two versions found, not yt-dlp's words, decide between updated and already current; its words
 * sort the failure when the exit code is not zero. The run and the updater share one state,
 * through which dispose() stops a run that is still going.
 */
#include "services/ytdlp/yt_dlp_updater.h"

#include "services/system/file_work.h"
#include "services/tools/tool_inventory.h"
#include "services/tools/tool_process.h"
#include "services/ytdlp/yt_dlp.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

struct YtDlpUpdaterTexts {
    Q_DECLARE_TR_FUNCTIONS(YtDlpUpdater)
};

// Searches from the end, so the last line with "ERROR:" wins even if other output follows it.
// Without such a line the last line serves, which trimming the whole output first keeps from being
// blank. Empty output gives an empty string.
QString lastErrorLine(const QString &output) {
    const QStringList lines = output.trimmed().split(u'\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->contains(u"ERROR:"_s))
            return line->trimmed();
    }
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// "stable@2025.11.12 from yt-dlp/yt-dlp" → "2025.11.12".
QString bareVersion(QString tag) {
    // Cuts at the first space, then drops what stands before the "@"; a plain "2025.11.12" comes
    // back unchanged.
    tag = tag.section(u' ', 0, 0);
    return tag.contains(u'@') ? tag.section(u'@', 1) : tag;
}

} // namespace

QString YtDlpUpdate::message() const {
    // Taken from `path`, which run() therefore fills in before its first return.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (outcome) {
    case Outcome::updated:
        //: %1 and %2 are versions.
        return YtDlpUpdaterTexts::tr("yt-dlp was updated from %1 to %2.")
            .arg(fromVersion, toVersion);
    case Outcome::alreadyCurrent:
        //: %1 is the version.
        return YtDlpUpdaterTexts::tr("yt-dlp is already current (%1).").arg(fromVersion);
    case Outcome::noPermission:
        //: %1 is the folder.
        return YtDlpUpdaterTexts::tr("yt-dlp could not be updated: there is no permission to write "
                                     "to the tools folder %1.")
            .arg(folder);
    case Outcome::managedElsewhere:
        return YtDlpUpdaterTexts::tr("yt-dlp could not be updated here: this copy was installed "
                                     "by a package manager. Update it with that package manager.");
    case Outcome::noNetwork:
        return YtDlpUpdaterTexts::tr("yt-dlp could not be updated: the update server could not be "
                                     "reached. Check the internet connection, then try again.");
    case Outcome::missing:
        //: %1 is the folder.
        return YtDlpUpdaterTexts::tr("yt-dlp could not be updated: it is missing from the tools "
                                     "folder %1.")
            .arg(folder);
    // The one outcome that shows `detail`; a failure sorted into another kind may carry it too,
    // but its sentence leaves it out.
    case Outcome::failed:
        //: %1 is the reason: a sentence of this program, or yt-dlp's own error line.
        return YtDlpUpdaterTexts::tr("yt-dlp could not be updated: %1").arg(detail);
    }
    return {};
}

// The first pattern that matches wins, so the order counts: output with both "Permission denied"
// and "timed out" is noPermission, not noNetwork.
YtDlpUpdate::Outcome classifyUpdateFailure(const QString &output) {
    using Outcome = YtDlpUpdate::Outcome;
    static const QRegularExpression permission(
        u"Unable to write|Permission denied|as administrator|Errno 13|Access is denied|"
        u"Read-only file system"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression managed(
        u"package manager|with pip|Use that to update|cannot be updated|update is not supported|"
        u"unofficial build|from source code"_s,
        QRegularExpression::CaseInsensitiveOption);
    // Of the HTTP errors only the 5xx ones count as the network: "HTTP Error 503" matches, while
    // "HTTP Error 404" alone falls through to `failed`.
    static const QRegularExpression network(
        u"Unable to (?:obtain version info|fetch updates|check for updates|download)|"
        u"urlopen error|name resolution|Name or service not known|getaddrinfo|"
        u"Network is unreachable|No route to host|Connection (?:refused|reset|aborted)|"
        u"timed out|Failed to resolve|Unable to connect|HTTP Error 5\\d\\d"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (permission.match(output).hasMatch())
        return Outcome::noPermission;
    if (managed.match(output).hasMatch())
        return Outcome::managedElsewhere;
    if (network.match(output).hasMatch())
        return Outcome::noNetwork;
    return Outcome::failed;
}

struct YtDlpUpdater::Private {
    // Must stay declared before `ytDlp`, whose initializer reads it.
    BundledTools tools;
    std::shared_ptr<YtDlp> ytDlp = std::make_shared<YtDlp>(tools);
    ToolInventory inventory;
    // Handed to the self-update call as its runner, so that dispose() can end that call.
    std::shared_ptr<ToolProcess> process = std::make_shared<ToolProcess>();
    std::chrono::milliseconds timeLimit = 10min;
    bool disposed = false;

    explicit Private(BundledTools folder) : tools(folder), inventory(std::move(folder)) {}

    // Takes the state by shared pointer, held in the coroutine's frame, so it outlives an updater
    // destroyed in the middle of a run.
    static QCoro::Task<YtDlpUpdate> run(std::shared_ptr<Private> self, StepCallback onStep);
};

// A copy the program may not replace (a system-wide install) is updated as the user's own: it
// is copied into the per-user tools folder first, whole or not at all. The path of the copy.
QCoro::Task<QString> copyForTheUser(QString from, QString folder) {
    auto copy = [from, folder] {
        fileWork::makePath(folder);
        const QString to = BundledTools::executableIn(folder, u"yt-dlp"_s);
        // Written beside the target under another name, so a half-written file never bears the
        // name that gets run.
        const QString partial = to + u".copy"_s;
        fileWork::copyFile(from, partial, {});
        // The original may be read-only for this user; the owner needs write permission for the
        // self-update and execute permission to run it.
        QFile::setPermissions(partial, QFile::permissions(from) | QFile::ExeOwner |
                                           QFile::ReadOwner | QFile::WriteOwner);
        // QFile::rename does not replace an existing file, so an earlier copy has to go first. If
        // it cannot be removed, the rename fails and that is what gets reported.
        QFile::remove(to);
        if (!QFile::rename(partial, to)) {
            QFile::remove(partial);
            throw FileSystemFailure(
                YtDlpUpdaterTexts::tr("Could not copy yt-dlp into the user's tools folder."),
                QDir::toNativeSeparators(to), YtDlpUpdaterTexts::tr("Rename failed."));
        }
        return to;
    };
    co_return co_await fileWork::offThread(std::move(copy));
}

QCoro::Task<YtDlpUpdate> YtDlpUpdater::Private::run(std::shared_ptr<Private> self,
                                                    StepCallback onStep) {
    // `onStep` lives in the coroutine's frame, so the reference also holds for the copy of `step`
    // inside `onLine`. Once disposed, late output no longer reaches the caller.
    const auto step = [&onStep, self](const QString &text) {
        if (onStep && !self->disposed)
            onStep(text);
    };
    // Starts as `failed`, so the returns below that set only `detail` report a failure.
    YtDlpUpdate update;
    update.path = self->ytDlp->executable();

    step(YtDlpUpdaterTexts::tr("Checking the installed yt-dlp…"));
    QCoro::Task<ToolStatus> before = self->inventory.check(u"yt-dlp"_s);
    const ToolStatus installed = co_await std::move(before);
    if (installed.state == ToolStatus::State::missing) {
        update.outcome = YtDlpUpdate::Outcome::missing;
        co_return update;
    }
    if (!installed.isAvailable()) {
        //: Said after "yt-dlp could not be updated:"; %1 is what is wrong with the copy.
        update.detail =
            YtDlpUpdaterTexts::tr("the installed copy is not working (%1).").arg(installed.problem);
        co_return update;
    }
    update.fromVersion = installed.version;

    const QString userFolder = self->tools.userToolsDirectory();
    QString copy;
    // No copy is made when there is no user folder, or when the yt-dlp in use is already the one
    // in it.
    if (!userFolder.isEmpty() &&
        update.path != BundledTools::executableIn(userFolder, u"yt-dlp"_s)) {
        QCoro::Task<QString> copying = copyForTheUser(update.path, userFolder);
        copy = co_await std::move(copying);
        update.path = copy;
    }
    // A copy that did not become newer goes again, so that the install's own stays in use.
    // (Kept apart from `update`, which `co_return` moves from.)
    const auto dropCopy = qScopeGuard([&update, &copy] {
        // Only the final version comparison sets `updated`, so every earlier end, a raised stop
        // included, removes the copy.
        if (!copy.isEmpty() && update.outcome != YtDlpUpdate::Outcome::updated)
            QFile::remove(copy);
    });

    step(YtDlpUpdaterTexts::tr("Looking for a newer yt-dlp…"));
    // Only options that old releases know too: an old yt-dlp is the one that needs updating.
    const QStringList arguments{u"--ignore-config"_s, u"--update-to"_s, u"stable"_s};
    static const QRegularExpression updating(u"^Updating to (\\S+)"_s);
    ToolProcess::LineCallback onLine = [step](const QString &line) {
        const QRegularExpressionMatch match = updating.match(line.trimmed());
        if (match.hasMatch())
            //: %1 is the version.
            step(YtDlpUpdaterTexts::tr("Downloading yt-dlp %1…")
                     .arg(bareVersion(match.captured(1))));
    };
    // Always filled after the try block, since each handler returns or raises again.
    std::optional<ToolResult> result;
    try {
        YtDlp::Options options;
        options.onLine = std::move(onLine);
        options.timeLimit = self->timeLimit;
        // A bare pointer, kept valid by `self` for as long as the call runs.
        options.runner = self->process.get();
        // The copy for the user (when one was made) is the one the tools folder now names.
        QCoro::Task<YtDlpResult> running =
            self->ytDlp->run(YtDlpCall::update, arguments, std::move(options));
        const YtDlpResult answer = co_await std::move(running);
        result = answer.output;
    } catch (const StoppedFailure &) {
        // A stop goes on to the caller, while the failures below become results.
        throw;
    } catch (const TimeoutFailure &) {
        // Running out of time is reported as a server that could not be reached.
        update.outcome = YtDlpUpdate::Outcome::noNetwork;
        co_return update;
    } catch (const Failure &failure) {
        update.detail = failure.message();
        co_return update;
    }
    // Catches a dispose() that came while the call was ending, before its output is judged.
    if (self->disposed)
        throw StoppedFailure(fileWork::stoppedMessage());

    const QString output = result->stderrText + u'\n' + result->stdoutText;
    if (result->exitCode != 0) {
        update.outcome = classifyUpdateFailure(output);
        update.detail = lastErrorLine(output);
        // A silent failure still needs a reason: exit code 1 without output gives "yt-dlp exited
        // with code 1."
        if (update.detail.isEmpty())
            //: Said after "yt-dlp could not be updated:".
            update.detail =
                YtDlpUpdaterTexts::tr("yt-dlp exited with code %1.").arg(result->exitCode);
        co_return update;
    }

    step(YtDlpUpdaterTexts::tr("Checking the new yt-dlp…"));
    // Exit code 0 does not tell whether anything was replaced, nor whether the new file runs, so
    // the copy is checked afresh.
    QCoro::Task<ToolStatus> after = self->inventory.check(u"yt-dlp"_s);
    const ToolStatus now = co_await std::move(after);
    if (!now.isAvailable()) {
        //: Said after "yt-dlp could not be updated:"; %1 is what is wrong with the copy.
        update.detail = YtDlpUpdaterTexts::tr("the new copy is not working (%1).").arg(now.problem);
        co_return update;
    }
    update.toVersion = now.version;
    // With 2025.11.12 before and after, the result is alreadyCurrent, and a copy made for the user
    // is removed again.
    update.outcome = now.version == installed.version ? YtDlpUpdate::Outcome::alreadyCurrent
                                                      : YtDlpUpdate::Outcome::updated;
    co_return update;
}

YtDlpUpdater::YtDlpUpdater(BundledTools tools) : d(std::make_shared<Private>(std::move(tools))) {}

YtDlpUpdater::~YtDlpUpdater() {
    dispose();
}

QCoro::Task<YtDlpUpdate> YtDlpUpdater::run(StepCallback onStep) {
    return Private::run(d, std::move(onStep));
}

void YtDlpUpdater::dispose() {
    // Set before the runners are stopped, so a run that resumes because of it already finds the
    // flag. A run may be waiting on either the process or the inventory, hence both are disposed.
    d->disposed = true;
    d->process->dispose();
    d->inventory.dispose();
}

void YtDlpUpdater::setTimeLimit(std::chrono::milliseconds limit) {
    // Read when the self-update call is set up; a later change does not affect a call already
    // running.
    d->timeLimit = limit;
}

} // namespace tessaro
