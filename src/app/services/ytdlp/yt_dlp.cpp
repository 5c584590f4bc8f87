#include "services/ytdlp/yt_dlp.h"

#include "services/pipeline/work_folders.h"
#include "services/system/file_work.h"
#include "services/ytdlp/yt_dlp_trouble.h"
#include "support/error_text.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QLockFile>
#include <QRegularExpression>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct YtDlpTexts {
    Q_DECLARE_TR_FUNCTIONS(YtDlp)
};

// A private copy of the user's cookies file for one call. yt-dlp rewrites the file it is given
// when it ends (it truncates it, then writes what YouTube sent back), which fails on a read-only
// file after the work is done, and lets a second call read it half-written. The copy is yt-dlp's
// to rewrite; the user's file is only ever read. It lives in a folder of its own that only this
// user may enter, held by a lock like a work folder, so that a copy left by a crash is swept at
// the next start.
struct CookieCopy {
    workFolders::WorkFolder folder;
    QString file;
};

CookieCopy privateCookieCopy(const QString &original) {
    namespace fs = std::filesystem;
    workFolders::WorkFolder folder =
        workFolders::create(QDir::tempPath(), workFolders::cookiesPrefix());
    std::error_code error;
    fs::permissions(fileWork::fsPath(folder.path), fs::perms::owner_all, fs::perm_options::replace,
                    error);
    const QString copy = QDir(folder.path).filePath(u"cookies.txt"_s);
    if (!error)
        fs::copy_file(fileWork::fsPath(original), fileWork::fsPath(copy), error);
    if (!error) // the original's mode comes with the copy: a read-only file stays read-only
        fs::permissions(fileWork::fsPath(copy), fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, error);
    if (error) {
        fileWork::removeRecursively(folder.path);
        throw fileWork::failure(YtDlpTexts::tr("Cannot read the cookies file"), original, error);
    }
    return {std::move(folder), copy};
}

// yt-dlp quotes a line of a cookies file that it cannot read: the user's secret, kept out of
// what the program shows and keeps.
QString withoutCookieLines(QString printed) {
    static const QRegularExpression quoted(
        u"(skipping cookie file entry due to [^:\\n]*: |invalid Netscape format cookies file "
        u"'[^\\n]*?': )'[^\\n]*"_s);
    return printed.replace(quoted, u"\\1'…'"_s);
}

} // namespace

bool reachesYouTube(YtDlpCall call) {
    return call == YtDlpCall::download || call == YtDlpCall::subtitlePass ||
           call == YtDlpCall::listing || call == YtDlpCall::streamAddress;
}

YtDlpFailure::YtDlpFailure(YtDlpCall call, YtDlpRefusalNote refusal, QString label, QString message)
    : ToolFailure(std::move(label), {}, std::move(message)), m_call(call),
      m_refusal(std::move(refusal)) {}

std::optional<YtDlpTrouble> ytDlpTroubleOf(const std::exception_ptr &failure) {
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const YtDlpFailure &ytDlpFailure) {
        return YtDlpTrouble{ytDlpFailure.call(), ytDlpFailure.refusal()};
    } catch (...) {
        return std::nullopt;
    }
}

void YtDlpResult::requireSuccess(const QString &label) const {
    if (succeeded())
        return;
    try {
        output.requireSuccess(label);
    } catch (const ToolFailure &failure) {
        throw YtDlpFailure(call, refusal, label, failure.message());
    }
}

struct YtDlp::Private {
    BundledTools tools;
    CookieSource cookies;
    std::shared_ptr<ToolUseGate> gate = std::make_shared<ToolUseGate>();
    // One runner per call that came without the caller's own.
    QList<std::shared_ptr<ToolProcess>> ownRunners;
    qsizetype running = 0;
    bool disposed = false;

    void ensureActive() const {
        if (disposed)
            throw StoppedFailure(fileWork::stoppedMessage());
    }
};

YtDlp::YtDlp(BundledTools tools) : d(std::make_shared<Private>()) {
    d->tools = std::move(tools);
}

YtDlp::~YtDlp() {
    dispose();
}

const BundledTools &YtDlp::tools() const {
    return d->tools;
}

QString YtDlp::executable() const {
    return d->tools.executable(u"yt-dlp"_s);
}

void YtDlp::setCookies(CookieSource cookies) {
    d->cookies = std::move(cookies);
}

CookieSource YtDlp::cookies() const {
    return d->cookies;
}

std::shared_ptr<ToolUseGate> YtDlp::gate() const {
    return d->gate;
}

QCoro::Task<YtDlp::Turn> YtDlp::enter() {
    const std::shared_ptr<Private> self = d;
    self->ensureActive();
    const std::shared_ptr<ToolUseGate> gate = self->gate;
    while (!gate->tryEnter()) {
        const QFuture<void> ended = gate->exclusiveEnded().future();
        co_await ended;
        self->ensureActive();
    }
    Turn turn;
    turn.m_held = std::shared_ptr<void>(nullptr, [gate](void *) { gate->leave(); });
    co_return turn;
}

QStringList YtDlp::commandLine(YtDlpCall call, const QStringList &arguments) const {
    if (!reachesYouTube(call))
        return arguments;
    return d->tools.ytDlpArguments() + d->cookies.ytDlpArguments() + arguments;
}

QCoro::Task<YtDlpResult> YtDlp::run(YtDlpCall call, QStringList arguments, Options options) {
    return execute(d, call, std::move(arguments), std::move(options));
}

QCoro::Task<YtDlpResult> YtDlp::execute(std::shared_ptr<Private> self, YtDlpCall call,
                                        QStringList arguments, Options options) {
    self->ensureActive();
    const CookieSource cookies = reachesYouTube(call) ? self->cookies : CookieSource();
    QStringList line = reachesYouTube(call) ? self->tools.ytDlpArguments() : QStringList();

    std::optional<CookieCopy> cookieCopy;
    if (cookies.kind() == CookieSource::Kind::file) {
        const QString original = cookies.value();
        std::exception_ptr unreadable;
        try {
            auto copy = [original] { return privateCookieCopy(original); };
            cookieCopy = co_await fileWork::offThread(std::move(copy));
        } catch (...) {
            unreadable = std::current_exception();
        }
        if (unreadable) {
            self->ensureActive();
            throw YtDlpFailure(call, {YtDlpRefusal::cookiesFileUnusable, {}},
                               YtDlpTexts::tr("Cannot use the cookies file"),
                               errorText(unreadable));
        }
        line << u"--cookies"_s << QDir::toNativeSeparators(cookieCopy->file);
    } else {
        line += cookies.ytDlpArguments();
    }
    line += arguments;

    std::shared_ptr<ToolProcess> own;
    ToolProcess *runner = options.runner;
    if (!runner) {
        own = std::make_shared<ToolProcess>();
        self->ownRunners.append(own);
        runner = own.get();
    }
    ++self->running;
    YtDlpResult result;
    result.call = call;
    std::exception_ptr failure;
    try {
        self->ensureActive();
        QCoro::Task<ToolResult> running = runner->run(self->tools.executable(u"yt-dlp"_s), line,
                                                      options.onLine, options.timeLimit);
        result.output = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    --self->running;
    if (own) {
        own->dispose();
        self->ownRunners.removeOne(own);
    }
    if (cookieCopy) {
        auto remove = [folder = cookieCopy->folder] { fileWork::removeRecursively(folder.path); };
        try {
            co_await fileWork::offThread(std::move(remove));
        } catch (const FileSystemFailure &) {
            // Left for the sweep at the next start.
        }
        cookieCopy.reset();
    }
    if (failure)
        std::rethrow_exception(failure);
    if (cookies.kind() == CookieSource::Kind::file) {
        result.output.stdoutText = withoutCookieLines(result.output.stdoutText);
        result.output.stderrText = withoutCookieLines(result.output.stderrText);
    }
    result.refusal.kind =
        ytDlpRefusalIn(result.output.stderrText + u'\n' + result.output.stdoutText);
    if (cookies.kind() == CookieSource::Kind::browser)
        result.refusal.browser = cookies.value();
    co_return result;
}

void YtDlp::dispose() {
    if (!d || d->disposed)
        return;
    d->disposed = true;
    const auto runners = d->ownRunners; // each call removes its own runner when it ends
    for (const auto &runner : runners)
        runner->dispose();
}

qsizetype YtDlp::runningCalls() const {
    return d->running;
}

} // namespace tessaro
