#include "domain/youtube_link.h"

#include "domain/time_text.h"
#include "domain/youtube_link_detail.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct YouTubeLinkTexts {
    Q_DECLARE_TR_FUNCTIONS(YouTubeLink)
};

QString invalidUrlMessage() {
    return YouTubeLinkTexts::tr("Enter a valid YouTube video URL.");
}

QString urlTimestampLabel() {
    //: The time a link carries (its t= part), named in form errors.
    return YouTubeLinkTexts::tr("URL timestamp");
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

} // namespace

namespace detail {

QString linkFormMessage() {
    //: %1 is the short link's domain (youtu.be); watch, shorts, live and embed are kinds of
    //: YouTube links.
    return YouTubeLinkTexts::tr("Use a YouTube watch, %1, shorts, live, or embed video URL.")
        .arg(shortLinkDomain);
}

ParsedYouTubeUrl youtubeUrl(const QString &text) {
    QString trimmed = text.trimmed();
    if (!trimmed.contains(u"://"_s))
        trimmed.prepend(u"https://"_s);

    // Strict, because the tolerant mode silently repairs what is not a link (stray spaces, bare
    // percent signs, backslashes) into something that may pass the checks below.
    const QUrl address(trimmed, QUrl::StrictMode);
    if (!address.isValid())
        throw FormatFailure(invalidUrlMessage());

    const QString scheme = address.scheme(); // QUrl lower-cases it
    if (scheme != u"http" && scheme != u"https")
        throw FormatFailure(invalidUrlMessage());
    if (!isAcceptedHost(address.host().toLower()) || !address.userInfo().isEmpty())
        throw FormatFailure(invalidUrlMessage());
    const int defaultPort = scheme == u"https" ? 443 : 80;
    if (address.port() != -1 && address.port() != defaultPort)
        throw FormatFailure(invalidUrlMessage());

    const std::optional<QString> candidate = candidateId(address);
    if (!candidate || !isVideoId(*candidate))
        throw FormatFailure(linkFormMessage());
    return {address, *candidate};
}

std::optional<qint64> urlTimestamp(const QUrl &address) {
    const QUrlQuery query(address);
    for (const QString &name : {u"t"_s, u"start"_s, u"time_continue"_s}) {
        if (query.hasQueryItem(name))
            return parseTimeText(query.queryItemValue(name, QUrl::FullyDecoded),
                                 urlTimestampLabel());
    }

    const QString fragment = address.fragment(QUrl::FullyEncoded);
    if (fragment.isEmpty())
        return std::nullopt;
    if (fragment.startsWith(u"t="_s) || fragment.startsWith(u"start="_s)) {
        std::optional<QString> value = fragmentValue(fragment, u"t");
        if (!value)
            value = fragmentValue(fragment, u"start");
        return parseTimeText(value.value_or(QString()), urlTimestampLabel());
    }
    if (fragment.front() >= u'0' && fragment.front() <= u'9')
        return parseTimeText(QUrl::fromPercentEncoding(fragment.toUtf8()), urlTimestampLabel());
    return std::nullopt;
}

bool looksLikeLink(const QString &text) {
    static const QRegularExpression hostAtStart(
        u"^(?:(?:www|m|music)\\.)?(?:youtube\\.com|youtu\\.be|youtube-nocookie\\.com)/"_s);
    return text.contains(u"://"_s) || hostAtStart.match(text).hasMatch();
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

} // namespace tessaro
