#include "domain/clip_request.h"

#include "domain/clip_request_detail.h"
#include "support/failures.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

#include <array>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

constexpr qint64 maxSeconds = std::numeric_limits<qint32>::max();

const QString invalidUrlMessage = u"Enter a valid YouTube video URL."_s;
const QString urlTimestampLabel = u"URL timestamp"_s;

[[noreturn]] void fail(const QString &message) {
    throw FormatFailure(message);
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// ASCII digits of any length as a number, or none above the largest time: a long run of digits
// is out of range, never an overflow.
std::optional<qint64> boundedNumber(QStringView digits) {
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    digits = digits.mid(first);
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > maxSeconds)
        return std::nullopt;
    return value;
}

bool isAcceptedHost(const QString &host) {
    using namespace detail;
    if (host == mainDomain || host == shortLinkDomain || host == embedDomain)
        return true;
    const auto withLabel = [&host](QStringView label, const QString &domain) {
        return host.size() == label.size() + 1 + domain.size() && host.startsWith(label) &&
               host.at(label.size()) == u'.' && host.endsWith(domain);
    };
    return withLabel(u"www", mainDomain) || withLabel(u"m", mainDomain) ||
           withLabel(u"music", mainDomain) || withLabel(u"www", shortLinkDomain) ||
           withLabel(u"www", embedDomain);
}

bool isShortLinkHost(const QString &host) {
    return host == detail::shortLinkDomain || host == u"www."_s + detail::shortLinkDomain;
}

// The percent-decoded pieces between the slashes of the path; a trailing slash makes an empty
// last piece. Splitting happens before decoding so an escaped slash stays inside its piece.
QStringList pathSegments(const QUrl &address) {
    QString path = address.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        return {};
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    QStringList segments;
    for (const QString &piece : path.split(u'/'))
        segments.append(QUrl::fromPercentEncoding(piece.toUtf8()));
    return segments;
}

// Checked by hand rather than with "$", which would also match before a final line feed that a
// %0A in the link can smuggle in.
bool isVideoId(const QString &candidate) {
    if (candidate.size() != 11)
        return false;
    for (const QChar c : candidate) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                        (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<QString> candidateId(const QUrl &address) {
    const QStringList segments = pathSegments(address);
    if (isShortLinkHost(address.host()) && segments.size() == 1)
        return segments.first();
    if (segments == QStringList{u"watch"_s}) {
        const QUrlQuery query(address);
        if (!query.hasQueryItem(u"v"_s))
            return std::nullopt;
        return query.queryItemValue(u"v"_s, QUrl::FullyDecoded);
    }
    if (segments.size() == 2 && segments[0] == u"embed") {
        // Embedded playlists and channel live streams: their names have the shape of an id
        // but name no video.
        if (segments[1] == u"videoseries" || segments[1] == u"live_stream")
            return std::nullopt;
        return segments[1];
    }
    if (segments.size() == 2 && (segments[0] == u"shorts" || segments[0] == u"live"))
        return segments[1];
    return std::nullopt;
}

// Pairs separated by ampersands, name and value by the first equals sign, each percent-decoded.
std::optional<QString> fragmentValue(const QString &encodedFragment, QStringView name) {
    for (const QString &pair : encodedFragment.split(u'&')) {
        const qsizetype equals = pair.indexOf(u'=');
        const QString key = QUrl::fromPercentEncoding(pair.left(equals).toUtf8());
        if (key == name)
            return equals < 0 ? QString()
                              : QUrl::fromPercentEncoding(pair.mid(equals + 1).toUtf8());
    }
    return std::nullopt;
}

const QRegularExpression &linkStartPattern() {
    // Case-sensitive on purpose: it tells a pasted link from a time, as typed.
    static const QRegularExpression pattern(
        u"^(?:(?:www|m|music)\\.)?(?:youtube\\.com|youtu\\.be|youtube-nocookie\\.com)/"_s);
    return pattern;
}

// Folds ".." segments that climb above the root, which QDir::cleanPath leaves in place.
QString foldParentsAboveRoot(QString path) {
    qsizetype root = 0;
    if (path.startsWith(u"//"_s))
        return path; // a network share's root is not ours to touch
    if (path.startsWith(u'/'))
        root = 1;
    else if (path.size() >= 3 && path[0].isLetter() && path[1] == u':' && path[2] == u'/')
        root = 3;
    else
        return path;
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

QString linkFormMessage() {
    return u"Use a YouTube watch, "_s + shortLinkDomain + u", shorts, live, or embed video URL."_s;
}

ParsedYouTubeUrl youtubeUrl(const QString &text) {
    QString trimmed = text.trimmed();
    if (!trimmed.contains(u"://"_s))
        trimmed.prepend(u"https://"_s);

    // Strict, because the tolerant mode silently repairs what is not a link (stray spaces, bare
    // percent signs, backslashes) into something that may pass the checks below.
    const QUrl address(trimmed, QUrl::StrictMode);
    if (!address.isValid())
        fail(invalidUrlMessage);

    const QString scheme = address.scheme(); // QUrl lower-cases it
    if (scheme != u"http" && scheme != u"https")
        fail(invalidUrlMessage);
    if (!isAcceptedHost(address.host().toLower()) || !address.userInfo().isEmpty())
        fail(invalidUrlMessage);
    const int defaultPort = scheme == u"https" ? 443 : 80;
    if (address.port() != -1 && address.port() != defaultPort)
        fail(invalidUrlMessage);

    const std::optional<QString> candidate = candidateId(address);
    if (!candidate || !isVideoId(*candidate))
        fail(linkFormMessage());
    return {address, *candidate};
}

std::optional<qint64> urlTimestamp(const QUrl &address) {
    const QUrlQuery query(address);
    for (const QString &name : {u"t"_s, u"start"_s, u"time_continue"_s}) {
        if (query.hasQueryItem(name))
            return seconds(query.queryItemValue(name, QUrl::FullyDecoded), urlTimestampLabel);
    }

    const QString fragment = address.fragment(QUrl::FullyEncoded);
    if (fragment.isEmpty())
        return std::nullopt;
    if (fragment.startsWith(u"t="_s) || fragment.startsWith(u"start="_s)) {
        std::optional<QString> value = fragmentValue(fragment, u"t");
        if (!value)
            value = fragmentValue(fragment, u"start");
        return seconds(value.value_or(QString()), urlTimestampLabel);
    }
    if (isAsciiDigit(fragment.front()))
        return seconds(QUrl::fromPercentEncoding(fragment.toUtf8()), urlTimestampLabel);
    return std::nullopt;
}

qint64 seconds(const QString &text, const QString &label) {
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(u"[0-9]+"_s));
    static const QRegularExpression colon(
        QRegularExpression::anchoredPattern(u"([0-9]+):([0-9]{1,2})(?::([0-9]{1,2}))?"_s));
    static const QRegularExpression units(
        QRegularExpression::anchoredPattern(u"(?:([0-9]+)h)?(?:([0-9]+)m)?(?:([0-9]+)s)?"_s));

    const QString value = text.trimmed().toLower();
    std::optional<qint64> result;
    if (const auto match = plain.match(value); match.hasMatch()) {
        result = boundedNumber(value);
    } else if (const auto match = colon.match(value); match.hasMatch()) {
        const std::optional<qint64> first = boundedNumber(match.capturedView(1));
        // One or two digits each, so these cannot overflow.
        const qint64 second = match.capturedView(2).toLongLong();
        const bool hasThird = match.hasCaptured(3);
        const qint64 third = hasThird ? match.capturedView(3).toLongLong() : 0;
        if (first && second <= 59 && third <= 59)
            result = hasThird ? *first * 3600 + second * 60 + third : *first * 60 + second;
    } else if (const auto match = units.match(value); match.hasMatch() && !value.isEmpty()) {
        qint64 total = 0;
        bool inRange = true;
        constexpr std::array<std::pair<int, qint64>, 3> factors{{{1, 3600}, {2, 60}, {3, 1}}};
        for (const auto &[group, factor] : factors) {
            if (!match.hasCaptured(group))
                continue;
            const std::optional<qint64> number = boundedNumber(match.capturedView(group));
            inRange = inRange && number.has_value();
            total += number.value_or(0) * factor;
        }
        if (inRange)
            result = total;
    }
    if (!result || *result < 0 || *result > maxSeconds)
        fail(label + u" must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s."_s);
    return *result;
}

qint64 inputTimestamp(const QString &text, const QString &videoId, const QString &label) {
    const QString trimmed = text.trimmed();
    if (!trimmed.contains(u"://"_s) && !linkStartPattern().match(trimmed).hasMatch())
        return seconds(trimmed, label);
    const YouTubeLink link = YouTubeLink::parse(trimmed);
    if (link.videoId() != videoId)
        fail(label + u" URL must refer to the source video."_s);
    if (!link.startSeconds())
        fail(label + u" URL needs a timestamp (for example, t=90)."_s);
    return *link.startSeconds();
}

QString outputDirectory(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QChar(u'\0')))
        fail(u"Choose a valid output directory."_s);
    QString absolute = QDir::fromNativeSeparators(trimmed);
    if (!QDir::isAbsolutePath(absolute)) {
        // A current directory that was removed reads as empty, and Qt would then resolve the
        // text against the root: refuse rather than put the clip somewhere unexpected.
        const QString current = QDir::currentPath();
        if (current.isEmpty())
            fail(u"Choose a valid output directory."_s);
        absolute = QDir(current).absoluteFilePath(absolute);
    }
    const QString cleaned = foldParentsAboveRoot(QDir::cleanPath(absolute));
    if (cleaned.isEmpty() || !QDir::isAbsolutePath(cleaned))
        fail(u"Choose a valid output directory."_s);
    return QDir::toNativeSeparators(cleaned);
}

} // namespace detail

YouTubeLink::YouTubeLink(QString videoId, QString url, std::optional<qint64> startSeconds)
    : m_videoId(std::move(videoId)), m_url(std::move(url)), m_startSeconds(startSeconds) {}

YouTubeLink YouTubeLink::parse(const QString &text) {
    // The address is checked before its timestamp, so a link to a page that is not a video
    // reports the link, never a timestamp.
    detail::ParsedYouTubeUrl parsed = detail::youtubeUrl(text);
    QString url = u"https://www."_s + detail::mainDomain + u"/watch?v="_s + parsed.videoId;
    const std::optional<qint64> start = detail::urlTimestamp(parsed.address);
    return YouTubeLink(std::move(parsed.videoId), std::move(url), start);
}

std::optional<YouTubeLink> YouTubeLink::tryParse(const QString &text) {
    try {
        return parse(text);
    } catch (const FormatFailure &) {
        return std::nullopt;
    }
}

ClipRequest::ClipRequest(QString videoId, QString url, QString outputDirectory, qint64 startSeconds,
                         qint64 endSeconds, bool includeSubtitles, SubtitleTrackList subtitleTracks,
                         VideoQuality quality)
    : m_videoId(std::move(videoId)), m_url(std::move(url)),
      m_outputDirectory(std::move(outputDirectory)), m_startSeconds(startSeconds),
      m_endSeconds(endSeconds), m_includeSubtitles(includeSubtitles),
      m_subtitleTracks(std::move(subtitleTracks)), m_quality(quality) {}

std::shared_ptr<const ClipRequest> ClipRequest::parse(const Fields &fields) {
    const YouTubeLink link = YouTubeLink::parse(fields.url);

    qint64 start = link.startSeconds().value_or(0);
    if (!fields.start.trimmed().isEmpty())
        start = detail::inputTimestamp(fields.start, link.videoId(), u"Start"_s);

    if (fields.end.trimmed().isEmpty())
        fail(u"Enter an end time for the clip."_s);
    const qint64 end = detail::inputTimestamp(fields.end, link.videoId(), u"End"_s);
    if (start >= end)
        fail(u"End time must be later than start time."_s);

    QString folder = detail::outputDirectory(fields.outputDirectory);

    SubtitleTrackList tracks;
    if (fields.includeSubtitles) {
        QSet<QString> seen;
        for (const SubtitleTrack &track : fields.subtitleTracks) {
            const QString id = track.id();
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

QString formatTimestamp(qint64 seconds) {
    // Times are never negative here; should one arrive, it reads as a signed duration rather
    // than as mixed-sign fields.
    const bool negative = seconds < 0;
    const quint64 magnitude = negative ? 0 - quint64(seconds) : quint64(seconds);
    const quint64 hours = magnitude / 3600;
    const quint64 minutes = (magnitude % 3600) / 60;
    const quint64 secs = magnitude % 60;
    QString text = negative ? u"-"_s : QString();
    if (hours > 0)
        text += QString::number(hours) + u':';
    text += u"%1:%2"_s.arg(minutes, 2, 10, QChar(u'0')).arg(secs, 2, 10, QChar(u'0'));
    return text;
}

} // namespace tessaro
