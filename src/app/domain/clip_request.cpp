/*
 * Turns the form's texts into an immutable request. parse() reads the source link first, because
 * its video ID is needed to check links typed into the time fields, then goes on to the times, the
 * folder and the subtitle tracks. Each step throws FormatFailure on a text it cannot accept, so a
 * request is built only after they have all passed.
 */
#include "domain/clip_request.h"

#include "domain/clip_request_detail.h"
#include "domain/time_text.h"
#include "domain/youtube_link_detail.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

#include <utility>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ClipRequestTexts {
    Q_DECLARE_TR_FUNCTIONS(ClipRequest)
};

// Being noreturn lets callers go on after a failed check without an else branch.
[[noreturn]] void fail(const QString &message) {
    throw FormatFailure(message);
}

[[noreturn]] void failOnFolder() {
    fail(ClipRequestTexts::tr("Choose a valid output directory."));
}

// Folds ".." segments that climb above the root, which QDir::cleanPath leaves in place.
QString foldParentsAboveRoot(QString path) {
    // Length of the root prefix: 1 for "/", 3 for a drive such as "C:/". A path with neither comes
    // back unchanged.
    qsizetype root = 0;
    if (path.startsWith(u"//"_s))
        return path; // a network share's root is not ours to touch
    if (path.startsWith(u'/'))
        root = 1;
    else if (path.size() >= 3 && path[0].isLetter() && path[1] == u':' && path[2] == u'/')
        root = 3;
    else
        return path;
    // Each pass drops one leading "..": "/../../a" becomes "/../a", then "/a". A lone ".." leaves
    // just the root.
    for (;;) {
        const QStringView rest = QStringView(path).mid(root);
        if (rest == u"..")
            path.truncate(root);
        else if (rest.startsWith(u"../"))
            path.remove(root, 3);
        else
            return path;
    }
}

} // namespace

namespace detail {

qint64 inputTimestamp(const QString &text, const QString &videoId, const QString &label) {
    const QString trimmed = text.trimmed();
    // Text that does not look like a link is read as a time, and the label goes along so that the
    // error names the right field.
    if (!looksLikeLink(trimmed))
        return parseTimeText(trimmed, label);
    const YouTubeLink link = YouTubeLink::parse(trimmed);
    if (link.videoId() != videoId)
        //: %1 is the time field's name ("Start" or "End").
        fail(ClipRequestTexts::tr("%1 URL must refer to the source video.").arg(label));
    // Unlike the source link, where a missing time counts as 0, a link typed as a time must carry
    // one.
    if (!link.startSeconds())
        //: %1 is the time field's name ("Start" or "End").
        fail(ClipRequestTexts::tr("%1 URL needs a timestamp (for example, t=90).").arg(label));
    return *link.startSeconds();
}

QString outputDirectory(const QString &text) {
    const QString trimmed = text.trimmed();
    // System calls end a path at a null character, so the folder used would differ from the one
    // typed.
    if (trimmed.isEmpty() || trimmed.contains(QChar(u'\0')))
        failOnFolder();
    QString absolute = QDir::fromNativeSeparators(trimmed);
    if (!QDir::isAbsolutePath(absolute)) {
        // A current directory that was removed reads as empty, and Qt would then resolve the
        // text against the root: refuse rather than put the clip somewhere unexpected.
        const QString current = QDir::currentPath();
        if (current.isEmpty())
            failOnFolder();
        absolute = QDir(current).absoluteFilePath(absolute);
    }
    // cleanPath has to run first, since the fold looks only at what follows the root: "/a/../../b"
    // is cleaned to "/../b" and then folded to "/b".
    const QString cleaned = foldParentsAboveRoot(QDir::cleanPath(absolute));
    if (cleaned.isEmpty() || !QDir::isAbsolutePath(cleaned))
        failOnFolder();
    return QDir::toNativeSeparators(cleaned);
}

} // namespace detail

ClipRequest::ClipRequest(QString videoId, QString url, QString outputDirectory, qint64 startSeconds,
                         qint64 endSeconds, bool includeSubtitles, SubtitleTrackList subtitleTracks,
                         VideoQuality quality)
    : m_videoId(std::move(videoId)), m_url(std::move(url)),
      m_outputDirectory(std::move(outputDirectory)), m_startSeconds(startSeconds),
      m_endSeconds(endSeconds), m_includeSubtitles(includeSubtitles),
      m_subtitleTracks(std::move(subtitleTracks)), m_quality(quality) {}

std::shared_ptr<const ClipRequest> ClipRequest::parse(const Fields &fields) {
    const YouTubeLink link = YouTubeLink::parse(fields.url);

    // A typed start wins over the link's own time. With t=90 in the link and a blank field the
    // clip starts at 90; with neither it starts at 0.
    qint64 start = link.startSeconds().value_or(0);
    if (!fields.start.trimmed().isEmpty())
        start = detail::inputTimestamp(fields.start, link.videoId(), startTimeLabel());

    if (fields.end.trimmed().isEmpty())
        fail(ClipRequestTexts::tr("Enter an end time for the clip."));
    const qint64 end = detail::inputTimestamp(fields.end, link.videoId(), endTimeLabel());
    // Equal times are refused too, so a clip lasts at least one second.
    if (start >= end)
        fail(ClipRequestTexts::tr("End time must be later than start time."));

    QString folder = detail::outputDirectory(fields.outputDirectory);

    // Stays empty when subtitles are off, even if the form still holds chosen tracks.
    SubtitleTrackList tracks;
    if (fields.includeSubtitles) {
        QSet<QString> seen;
        for (const SubtitleTrack &track : fields.subtitleTracks) {
            const QString id = track.id();
            // The first of several equal tracks stays, in the form's order. The id includes the
            // kind, so manual:en and automatic:en are both kept.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            tracks.append(track);
        }
    }

    return std::make_shared<const ClipRequest>(link.videoId(), link.url(), std::move(folder), start,
                                               end, fields.includeSubtitles, std::move(tracks),
                                               fields.quality);
}

} // namespace tessaro
