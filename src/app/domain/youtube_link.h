// A link to one video of the service, in any of the forms people paste, reduced to the video's id,
// its canonical address and the start time the link carries.
#pragma once

#include <QString>

#include <optional>

namespace tessaro {

class YouTubeLink {
public:
    // Raises FormatFailure.
    [[nodiscard]] static YouTubeLink parse(const QString &text);
    // The same, with none for text that is not a video link.
    [[nodiscard]] static std::optional<YouTubeLink> tryParse(const QString &text);

    [[nodiscard]] const QString &videoId() const { return m_videoId; }
    // The canonical watch address https://www.youtube.com/watch?v=ID.
    [[nodiscard]] const QString &url() const { return m_url; }
    // The start time the link itself carries, if any.
    [[nodiscard]] std::optional<qint64> startSeconds() const { return m_startSeconds; }

private:
    YouTubeLink(QString videoId, QString url, std::optional<qint64> startSeconds);

    QString m_videoId;
    QString m_url;
    std::optional<qint64> m_startSeconds;
};

} // namespace tessaro
