/*
 * Drives yt-dlp and ffmpeg to turn a video and a time into a PNG. cachedSource yields a file with
 * its lock, streamUrl a media address, and either can be given to grab, which runs ffmpeg and
 * checks that a picture came out. Tool calls go through Private::run, which lists each call's
 * runner while it works so that dispose can reach it. The coroutines hold the shared Private state
 * and not the grabber, so one that is waiting can outlast it.
 */
#include "services/pipeline/frame_grabber.h"

#include "domain/video_quality.h"
#include "services/system/file_work.h"
#include "services/tools/tool_process.h"
#include "services/ytdlp/yt_dlp.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

// Supplies tr() with the context "FrameGrabber" for the free-standing and nested code here.
struct FrameGrabberTexts {
    Q_DECLARE_TR_FUNCTIONS(FrameGrabber)
};

} // namespace

QStringList frameArguments(const QString &source, double seconds, const QString &pngPath) {
    // Negative times become "0.000", and 12.3456 becomes "12.346". The fixed notation keeps
    // exponents out of the argument.
    QStringList arguments{u"-hide_banner"_s, u"-nostdin"_s, u"-loglevel"_s, u"error"_s,
                          // Before -i: the demuxer seeks, so only the part around it is read.
                          u"-ss"_s, QString::number(std::max(seconds, 0.0), 'f', 3)};
    // A stalled stream ends the call rather than holding the picture for a minute.
    if (source.startsWith(u"http"_s))
        arguments << u"-rw_timeout"_s << u"15000000"_s;
    // Options before -i apply to the input, so the seek and the timeout must stay ahead of it. In
    // the scale filter, -2 derives an even width from the height: 1920x1080 becomes 320x180. With
    // -nostdin ffmpeg cannot ask about an existing file, so -y settles it.
    return arguments +
           QStringList{u"-i"_s,        source,
                       u"-map"_s,      u"0:v:0"_s,
                       u"-frames:v"_s, u"1"_s,
                       u"-vf"_s,       u"scale=-2:%1"_s.arg(FrameGrabber::pictureHeight),
                       u"-f"_s,        u"image2"_s,
                       u"-c:v"_s,      u"png"_s,
                       u"-y"_s,        pngPath};
}

struct FrameGrabber::Private {
    std::shared_ptr<YtDlp> ytDlp;
    BundledTools tools;
    std::shared_ptr<SourceCache> cache;
    // The runners of calls in progress: Private::run adds and removes them, dispose works through
    // them.
    QList<std::shared_ptr<ToolProcess>> activeProcesses;
    // Never reset, so a disposed grabber stays unusable.
    bool disposed = false;

    void ensureActive() const {
        if (disposed)
            throw StoppedFailure(fileWork::stoppedMessage());
    }

    // One runner per call, so that the two pictures are made side by side. yt-dlp's calls go
    // through `ytDlp`, ffmpeg's straight to the tool.
    static QCoro::Task<YtDlpResult> run(std::shared_ptr<Private> self,
                                        std::optional<YtDlpCall> ytDlpCall, QStringList arguments) {
        self->ensureActive();
        auto runner = std::make_shared<ToolProcess>();
        // Listed before the first wait, so there is no moment at which a tool runs out of
        // dispose's reach.
        self->activeProcesses.append(runner);
        std::exception_ptr failure;
        YtDlpResult result;
        try {
            if (ytDlpCall) {
                YtDlp::Options options;
                // A plain pointer is enough here: `runner` lives in this coroutine's frame until
                // the call is over.
                options.runner = runner.get();
                options.timeLimit = 60s;
                QCoro::Task<YtDlpResult> running =
                    self->ytDlp->run(*ytDlpCall, arguments, std::move(options));
                result = co_await std::move(running);
            } else {
                QCoro::Task<ToolResult> running =
                    runner->run(self->tools.executable(u"ffmpeg"_s), arguments, {}, 60s);
                // ffmpeg's result fills only `output`; the rest of the YtDlpResult keeps its
                // defaults. That is why grab checks result.output and streamUrl the whole result.
                result.output = co_await std::move(running);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // The exception is kept until here so that success and failure share one clean-up: the
        // runner is disposed and taken off the list before the failure goes on to the caller.
        runner->dispose();
        self->activeProcesses.removeOne(runner);
        if (failure)
            std::rethrow_exception(failure);
        co_return result;
    }
};

FrameGrabber::FrameGrabber(std::shared_ptr<YtDlp> ytDlp, std::shared_ptr<SourceCache> cache)
    : d(std::make_shared<Private>()) {
    d->ytDlp = std::move(ytDlp);
    // Read through `d` because the parameter has just been moved from. The yt-dlp object must not
    // be null.
    d->tools = d->ytDlp->tools();
    d->cache = std::move(cache);
}

FrameGrabber::FrameGrabber(BundledTools tools, std::shared_ptr<SourceCache> cache)
    : FrameGrabber(std::make_shared<YtDlp>(std::move(tools)), std::move(cache)) {}

FrameGrabber::~FrameGrabber() {
    FrameGrabber::dispose();
}

QCoro::Task<std::optional<FrameGrabber::LocalSource>> FrameGrabber::cachedSource(QString videoId) {
    const std::shared_ptr<Private> self = d;
    // The qualities are tried in the order of allVideoQualities, and the first entry with a source
    // file wins; for a preview any of them will do.
    for (const VideoQuality quality : allVideoQualities) {
        QCoro::Task<std::optional<SourceCache::Entry>> finding =
            self->cache->find(videoId, name(quality));
        const std::optional<SourceCache::Entry> entry = co_await std::move(finding);
        if (!entry)
            continue;
        // The picture is in the largest file: video outweighs audio at any quality.
        const QString folder = entry->folder;
        auto largest = [folder] {
            QString chosen;
            // Starting at -1 lets even an empty file be chosen when there is no larger one. An
            // empty path therefore means that no file is named "source.", and the next quality is
            // tried.
            qint64 size = -1;
            const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Size);
            for (const QFileInfo &file : files) {
                if (file.fileName().startsWith(u"source."_s) && file.size() > size) {
                    chosen = file.absoluteFilePath();
                    size = file.size();
                }
            }
            return chosen;
        };
        const QString file = co_await fileWork::offThread(largest);
        // The lock goes out together with the path, so the entry stays held while the caller reads
        // the file.
        if (!file.isEmpty())
            co_return LocalSource{file, entry->lock};
    }
    co_return std::nullopt;
}

QCoro::Task<QString> FrameGrabber::streamUrl(QString watchUrl) {
    QStringList arguments;
    arguments << u"--no-playlist"_s << u"--socket-timeout"_s << u"30"_s << u"-f"_s
              << QString::fromLatin1(previewFormat) << u"-g"_s << u"--"_s << watchUrl;
    QCoro::Task<YtDlpResult> running = Private::run(d, YtDlpCall::streamAddress, arguments);
    const YtDlpResult result = co_await std::move(running);
    result.requireSuccess(FrameGrabberTexts::tr("Unable to find the video's stream."));
    // A format of video and audio apart would print two addresses; the first has the picture.
    const QString first = result.output.stdoutText.trimmed().section(u'\n', 0, 0).trimmed();
    if (first.isEmpty())
        throw FormatFailure(FrameGrabberTexts::tr("yt-dlp gave no stream address."));
    co_return first;
}

QCoro::Task<void> FrameGrabber::grab(QString source, double seconds, QString pngPath) {
    const std::shared_ptr<Private> self = d;
    QCoro::Task<YtDlpResult> running =
        Private::run(self, std::nullopt, frameArguments(source, seconds, pngPath));
    const YtDlpResult result = co_await std::move(running);
    result.output.requireSuccess(FrameGrabberTexts::tr("Unable to make a picture of this frame."));
    // ffmpeg can succeed without writing a frame when the time lies past the end. A missing file
    // has size 0 in QFileInfo, so this one test covers both a missing and an empty picture.
    auto exists = [pngPath] { return QFileInfo(pngPath).size() > 0; };
    const bool made = co_await fileWork::offThread(exists);
    if (!made)
        throw FormatFailure(FrameGrabberTexts::tr("The video has no frame at this time."));
}

void FrameGrabber::dispose() {
    // Test doubles made with the default constructor have no state, and the destructor comes
    // through here for them too.
    if (!d)
        return;
    d->disposed = true;
    // Works on a copy, because disposing a process may let its waiting call resume and remove
    // itself from activeProcesses during the loop. The flag is set first, so nothing resumed by
    // this can start another tool.
    const auto processes = d->activeProcesses;
    for (const auto &process : processes)
        process->dispose();
}

} // namespace tessaro
