// The steps of link parsing, exposed so the tests can reach each rule directly. Only the domain's
// parsing and the tests include this; the rest of the app goes through YouTubeLink.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tessaro::detail {

inline const QString mainDomain = QStringLiteral("youtube.com");
inline const QString shortLinkDomain = QStringLiteral("youtu.be");
// The privacy-enhanced embedding domain.
inline const QString embedDomain = QStringLiteral("youtube-nocookie.com");

// "Use a YouTube watch, youtu.be, shorts, live, or embed video URL."
[[nodiscard]] QString linkFormMessage();

struct ParsedYouTubeUrl {
    QUrl address;
    QString videoId;
};

// The pasted text as a video address of the service and the id it names. Raises FormatFailure.
[[nodiscard]] ParsedYouTubeUrl youtubeUrl(const QString &text);
// The start time an address carries in its query or fragment. Raises FormatFailure.
[[nodiscard]] std::optional<qint64> urlTimestamp(const QUrl &address);
// Whether typed text is meant as a link (it has a scheme, or starts with one of the service's
// hosts) rather than as a time. Case-sensitive on purpose: it tells a pasted link from a time, as
// typed.
[[nodiscard]] bool looksLikeLink(const QString &text);

} // namespace tessaro::detail
