// What the video behind a link is: its title, its length and its chapters, as the form shows
// them. Times are whole seconds, as everywhere in a clip request.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tessaro {

struct VideoChapter {
    QString title;
    qint64 startSeconds = 0;
    qint64 endSeconds = 0;

    // "Intro  00:00–01:30": the drop-down's row, which tells duplicated names apart by range.
    [[nodiscard]] QString label() const;
    friend bool operator==(const VideoChapter &, const VideoChapter &) = default;
};

// A chapter as the metadata gives it: fractional seconds, the end possibly missing.
struct RawChapter {
    std::optional<double> startTime;
    std::optional<double> endTime;
    QString title;
};

struct VideoFacts {
    QString title;
    // Whole seconds, rounded: a clip may end at most half a second past the reported duration,
    // which for whole-second ends means at this length.
    std::optional<qint64> lengthSeconds;
    QList<VideoChapter> chapters;

    // The chapter named by `nameOrNumber`: its number (1 is the first) or its title (white space
    // around it and letter case aside). Raises FormatFailure when there is no such chapter or the
    // name is shared by several.
    [[nodiscard]] VideoChapter chapter(const QString &nameOrNumber) const;
    // The chapter whose range is exactly [start, end]; -1 when none is.
    [[nodiscard]] int chapterIndex(qint64 startSeconds, qint64 endSeconds) const;
};

// What a clip ending past the video's end is told, with the video's length.
[[nodiscard]] QString endPastVideoMessage(qint64 lengthSeconds);

// The video's length in whole seconds from its duration; none for a missing or unusable one.
[[nodiscard]] std::optional<qint64> lengthFromDuration(std::optional<double> duration);

// The chapters in time order with whole-second ranges: each ends where the metadata says, else
// where the next begins, and the last one at the video's end when the length is known. Chapters
// left empty by the rounding or lying past the end are dropped; a blank title becomes
// "Chapter N" by position.
[[nodiscard]] QList<VideoChapter> normalizeChapters(QList<RawChapter> raw,
                                                    std::optional<qint64> lengthSeconds);

} // namespace tessaro
