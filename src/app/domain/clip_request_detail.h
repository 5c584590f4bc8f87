// The steps of clip request parsing, exposed so the tests can reach each rule directly. Only
// clip_request.cpp and the tests include this; the rest of the app goes through ClipRequest and
// YouTubeLink.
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
// A time text in whole seconds; the failure message begins with `label`. Raises FormatFailure.
[[nodiscard]] qint64 seconds(const QString &text, const QString &label);
// A Start or End field: a time text, or a timestamped link to the same video. Raises
// FormatFailure.
[[nodiscard]] qint64 inputTimestamp(const QString &text, const QString &videoId,
                                    const QString &label);
// The output folder text made absolute against the current directory and normalised lexically,
// with the platform's separators. Raises FormatFailure.
[[nodiscard]] QString outputDirectory(const QString &text);

} // namespace tessaro::detail
