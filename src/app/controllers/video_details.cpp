#include "controllers/video_details.h"

#include "domain/clip_request.h"
#include "domain/time_text.h"
#include "services/ytdlp/yt_dlp_trouble.h"
#include "support/detached_task.h"
#include "support/error_text.h"
#include "support/failures.h"

#include <QPointer>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

// The coroutines here await named tasks only: g++ 12 destroys some non-trivial temporaries of a
// co_await expression twice.

namespace tessaro {

VideoDetails::VideoDetails(CatalogSource catalog, ToolUpdates *tools, TracksListed tracksListed,
                           QObject *parent)
    : QObject(parent), m_catalog(std::move(catalog)), m_tools(tools),
      m_tracksListed(std::move(tracksListed)) {}

QString VideoDetails::lengthText() const {
    return m_facts && m_facts->lengthSeconds ? formatTimestamp(*m_facts->lengthSeconds) : QString();
}

QStringList VideoDetails::chapterLabels() const {
    QStringList labels;
    if (m_facts) {
        for (const VideoChapter &chapter : m_facts->chapters)
            labels << chapter.label();
    }
    return labels;
}

void VideoDetails::setSource(const QString &link) {
    if (m_disposed)
        return;
    const std::optional<YouTubeLink> parsed = YouTubeLink::tryParse(link);
    const std::optional<QString> videoId =
        parsed ? std::optional<QString>(parsed->videoId()) : std::nullopt;
    // Another form of the same video's link keeps what is shown or loading.
    if (videoId == m_videoId)
        return;
    ++m_generation; // a load still running for the old link finds itself outdated
    m_videoId = videoId;
    m_error.reset();
    m_facts.reset();
    m_loading = false;
    if (videoId) {
        if (const auto kept = m_known.constFind(*videoId); kept != m_known.cend()) {
            m_facts = *kept;
        } else {
            m_loading = true;
            startDetached(runLoad(parsed->url(), *videoId, m_generation), "Loading video details");
        }
    }
    if (!m_disposed)
        Q_EMIT changed();
}

QCoro::Task<VideoMetadata> VideoDetails::fetch(QString url) {
    const QPointer<VideoDetails> self(this);
    // A yt-dlp update in progress goes first.
    QCoro::Task<std::optional<YtDlp::Turn>> entering = m_tools->enterYtDlpUse();
    const std::optional<YtDlp::Turn> turn = co_await std::move(entering);
    if (!turn || !self || m_disposed)
        throw StoppedFailure(tr("Processing was stopped."));
    const std::shared_ptr<SubtitleCatalog> catalog = m_catalog();
    QCoro::Task<VideoMetadata> loading = catalog->loadVideo(url);
    VideoMetadata metadata = co_await std::move(loading);
    co_return metadata;
}

QCoro::Task<void> VideoDetails::runLoad(QString url, QString videoId, quint64 generation) {
    const QPointer<VideoDetails> self(this);
    std::optional<VideoMetadata> metadata;
    std::exception_ptr failure;
    try {
        QCoro::Task<VideoMetadata> fetching = fetch(url);
        metadata = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_disposed)
        co_return;
    if (metadata) {
        // Kept whether or not the link has moved on: going back to the video shows them.
        m_known.insert(videoId, metadata->facts);
        if (m_tracksListed)
            m_tracksListed(videoId, metadata->tracks);
    }
    if (m_generation != generation)
        co_return;
    m_loading = false;
    if (metadata)
        m_facts = metadata->facts;
    else
        //: %1 is the reason.
        // yt-dlp's refusal in our words first.
        m_error = adviceFirst(ytDlpAdvice(failure),
                              tr("Could not load the video's details. %1").arg(errorText(failure)));
    Q_EMIT changed();
}

QCoro::Task<VideoFacts> VideoDetails::factsFor(QString link) {
    const YouTubeLink parsed = YouTubeLink::parse(link);
    if (const auto kept = m_known.constFind(parsed.videoId()); kept != m_known.cend())
        co_return *kept;
    QCoro::Task<VideoMetadata> fetching = fetch(parsed.url());
    const VideoMetadata metadata = co_await std::move(fetching);
    co_return metadata.facts;
}

} // namespace tessaro
