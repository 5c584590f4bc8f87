/*
 * Turns each side's requested time into a PNG in a temporary folder. show() records the request,
 * raises the side's generation and restarts its timer; when the timer fires, makePicture() finds a
 * source, grabs the frame and publishes it. Because that work suspends several times, it compares
 * its generation with the side's after each wait and drops its result if a newer request has come
 * in. Both sides share one grabber, one folder and one stream lookup per video.
 */
#include "controllers/frame_previews.h"

#include "domain/clip_request.h"
#include "domain/time_text.h"
#include "services/system/file_work.h"
#include "services/ytdlp/yt_dlp_trouble.h"
#include "support/detached_task.h"
#include "support/error_text.h"
#include "support/failures.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPromise>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The coroutines here await named tasks and futures only: g++ 12 destroys some non-trivial
// temporaries of a co_await expression twice.

namespace tessaro {

void FramePicture::set(QUrl source, bool busy, QString failure, QString timeText) {
    // Skipping equal values avoids needless signals. Below, all four fields are set before the one
    // signal, so a listener never sees a new source with an old failure or time.
    if (source == m_source && busy == m_busy && failure == m_failure && timeText == m_timeText)
        return;
    m_source = std::move(source);
    m_busy = busy;
    m_failure = std::move(failure);
    m_timeText = std::move(timeText);
    Q_EMIT changed();
}

FramePreviews::FramePreviews(GrabberSource grabber, ToolUpdates *tools, QObject *parent)
    : QObject(parent), m_grabberSource(std::move(grabber)), m_tools(tools) {
    for (int i = 0; i < 2; ++i) {
        SideState &side = m_sides[i];
        side.picture = new FramePicture(this);
        side.pause = new QTimer(this);
        side.pause->setSingleShot(true);
        side.pause->setInterval(300ms);
        // `i` is captured by value because the timer fires long after the loop has ended.
        connect(side.pause, &QTimer::timeout, this, [this, i] { startPicture(Side(i)); });
        connect(side.picture, &FramePicture::changed, this, &FramePreviews::changed);
    }
}

FramePreviews::~FramePreviews() {
    dispose();
}

void FramePreviews::setPause(std::chrono::milliseconds pause) {
    for (SideState &side : m_sides)
        side.pause->setInterval(pause);
}

void FramePreviews::dispose() {
    if (m_disposed)
        return;
    // Set first, so that a coroutine resumed from here on sees it and stops. The destructor calls
    // this too, hence the early return on a second call.
    m_disposed = true;
    for (SideState &side : m_sides)
        side.pause->stop();
    if (m_grabber)
        m_grabber->dispose();
    if (!m_folder.isEmpty()) {
        // Small files; a picture still being written is removed with its folder.
        QDir(m_folder).removeRecursively();
    }
}

void FramePreviews::show(Side which, const QString &link, std::optional<qint64> seconds) {
    if (m_disposed)
        return;
    SideState &side = m_sides[int(which)];
    const std::optional<YouTubeLink> parsed = YouTubeLink::tryParse(link);
    if (!parsed)
        seconds.reset();
    const QString videoId = parsed ? parsed->videoId() : QString();
    // Compares with the last request, not with what came of it, so asking again for a time whose
    // picture failed does not start another attempt.
    if (videoId == side.videoId && seconds == side.seconds)
        return;
    side.videoId = videoId;
    side.url = parsed ? parsed->url() : QString();
    side.seconds = seconds;
    ++side.generation; // whatever is on its way for the older time shows nowhere
    if (!seconds) {
        side.pause->stop();
        // Must come before set(): replaceFile() learns the old file's name from the picture, and
        // set() clears it.
        replaceFile(side, {});
        side.picture->set({}, false, {}, {});
        return;
    }
    // The old picture stays until the new one is there; the time it names already follows.
    side.picture->set(side.picture->source(), true, {}, formatTimestamp(*seconds));
    // Starting a running timer begins its interval anew, so a burst of changes leads to one
    // picture, for the last time.
    side.pause->start();
}

void FramePreviews::startPicture(Side which) {
    SideState &side = m_sides[int(which)];
    if (m_disposed || !side.seconds)
        return;
    // The request is passed as copies, since show() may overwrite the side's fields while the
    // coroutine is suspended.
    startDetached(makePicture(which, side.generation, side.videoId, side.url, *side.seconds),
                  "Making a frame preview");
}

QString FramePreviews::pictureFolder() {
    // The folder is created with the first picture, so a session without previews leaves nothing
    // on disk.
    if (m_folder.isEmpty())
        m_folder = fileWork::makeUniqueFolder(QDir::tempPath(), u"tessaro-frames-"_s);
    return m_folder;
}

void FramePreviews::replaceFile(SideState &side, const QString &file) {
    const QString old = side.picture->file();
    if (!old.isEmpty() && old != file)
        QFile::remove(old); // a small file; the event loop does not notice
}

QCoro::Task<QString> FramePreviews::askStream(QString url) {
    const QPointer<FramePreviews> self(this);
    // A yt-dlp update in progress goes first.
    QCoro::Task<std::optional<YtDlp::Turn>> entering = m_tools->enterYtDlpUse();
    // The turn stays in this frame until the coroutine ends, so it covers the whole stream lookup
    // and not just its start.
    const std::optional<YtDlp::Turn> turn = co_await std::move(entering);
    if (!turn || !self || m_disposed)
        throw StoppedFailure(tr("Processing was stopped."));
    // This copy keeps the grabber alive during the call even if the previews are deleted
    // meanwhile.
    const std::shared_ptr<FrameGrabber> grabber = m_grabber;
    QCoro::Task<QString> asking = grabber->streamUrl(url);
    QString stream = co_await std::move(asking);
    co_return stream;
}

QCoro::Task<QString> FramePreviews::streamFor(QString videoId, QString url) {
    if (!m_streams.contains(videoId)) {
        // Both sides wait for the one call; a failed call is tried again by the next picture.
        auto promise = std::make_shared<QPromise<QString>>();
        promise->start();
        // Stored before the call starts, so that the other side finds this future instead of
        // making a second call.
        m_streams.insert(videoId, promise->future());
        const QPointer<FramePreviews> self(this);
        // The lambda takes everything as parameters and captures nothing: a coroutine's parameters
        // are copied into its frame, whereas captures would vanish with the lambda object when
        // streamFor() ends.
        auto ask = [](QPointer<FramePreviews> self, std::shared_ptr<QPromise<QString>> promise,
                      QString videoId, QString url) -> QCoro::Task<void> {
            try {
                if (!self)
                    throw StoppedFailure(tr("Processing was stopped."));
                QCoro::Task<QString> asking = self->askStream(url);
                const QString address = co_await std::move(asking);
                promise->addResult(address);
            } catch (...) {
                // Hands the error to the sides already waiting; removing the entry affects only
                // later lookups, as the waiters hold their own copies of the future.
                promise->setException(std::current_exception());
                if (self)
                    self->m_streams.remove(videoId);
            }
            promise->finish();
        };
        startDetached(ask(self, promise, videoId, url), "Finding a video's stream");
    }
    const QFuture<QString> stream = m_streams.value(videoId);
    const QString address = co_await stream;
    co_return address;
}

QCoro::Task<void> FramePreviews::makePicture(Side which, quint64 generation, QString videoId,
                                             QString url, qint64 seconds) {
    const QPointer<FramePreviews> self(this);
    // `self` comes first, because the other tests read members that are gone once the object is
    // deleted.
    const auto current = [&] {
        return self && !m_disposed && m_sides[int(which)].generation == generation;
    };
    if (!m_grabber)
        m_grabber = m_grabberSource();
    const std::shared_ptr<FrameGrabber> grabber = m_grabber;
    QString file;
    std::exception_ptr failure;
    try {
        // The generation makes each name unique within its side, such as start-7.png, so a late
        // grab cannot overwrite a newer picture and the new URL counts as a change in set(). Being
        // inside the try, a folder that cannot be made shows up as this picture's failure.
        file = QDir(pictureFolder())
                   .filePath(u"%1-%2.png"_s.arg(which == Side::start ? u"start"_s : u"end"_s)
                                 .arg(generation));
        QCoro::Task<std::optional<FrameGrabber::LocalSource>> finding =
            grabber->cachedSource(videoId);
        const std::optional<FrameGrabber::LocalSource> local = co_await std::move(finding);
        if (!current())
            co_return;
        QString source;
        if (local) {
            source = local->file;
        } else {
            QCoro::Task<QString> streaming = streamFor(videoId, url);
            source = co_await std::move(streaming);
            if (!current())
                co_return;
        }
        // The End picture is the clip's last frame, just before its end: at the very end of a
        // video there is no frame left to show.
        const double at =
            which == Side::end ? std::max(0.0, double(seconds) - 0.05) : double(seconds);
        // An End of 10 seconds is grabbed at 9.95 and an End of 0 stays at 0, while a Start of 10
        // is grabbed at exactly 10.
        QCoro::Task<void> grabbing = grabber->grab(source, at, file);
        co_await std::move(grabbing);
    } catch (...) {
        // Only kept here and judged below, so that the failure of an outdated request is dropped
        // instead of replacing what the side shows now.
        failure = std::current_exception();
    }
    if (!current()) {
        // The grab may have written its file before the request became outdated. No picture refers
        // to it, so it has to be removed here.
        if (!file.isEmpty())
            QFile::remove(file);
        co_return;
    }
    SideState &side = m_sides[int(which)];
    if (failure) {
        replaceFile(side, {});
        side.picture->set({}, false, adviceFirst(ytDlpAdvice(failure), errorText(failure)),
                          formatTimestamp(seconds));
        co_return;
    }
    // Deletes the previous picture while its name can still be read from `side.picture`; the next
    // set() replaces that name.
    replaceFile(side, file);
    ++m_picturesMade;
    side.picture->set(QUrl::fromLocalFile(file), false, {}, formatTimestamp(seconds));
}

} // namespace tessaro
