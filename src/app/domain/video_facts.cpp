/*
 * Cleans up the chapter list and length reported for a video and looks chapters up by title,
 * number or exact times. normalizeChapters() turns fractional, possibly incomplete entries into
 * sorted whole-second ranges, and the lookups work on a list of such chapters.
 */
#include "domain/video_facts.h"

#include "domain/time_text.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct VideoFactsTexts {
    Q_DECLARE_TR_FUNCTIONS(VideoFacts)
};

// The range is checked before rounding, so llround never gets a value it cannot represent. Halves
// round up: 90.5 gives 91.
std::optional<qint64> wholeSeconds(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > double(maxTimeSeconds))
        return std::nullopt;
    return qint64(std::llround(*seconds));
}

} // namespace

QString VideoChapter::label() const {
    //: A chapter in a list: its title, then its start and end times.
    return VideoFactsTexts::tr("%1  %2–%3")
        .arg(title, formatTimestamp(startSeconds), formatTimestamp(endSeconds));
}

// Titles are tried before numbers, so "3" picks a chapter titled "3" even when it is not the
// third.
VideoChapter VideoFacts::chapter(const QString &nameOrNumber) const {
    const QString wanted = nameOrNumber.trimmed();
    if (chapters.isEmpty())
        throw FormatFailure(VideoFactsTexts::tr("The video has no chapters."));
    QList<qsizetype> named;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        if (chapters[i].title.compare(wanted, Qt::CaseInsensitive) == 0)
            named << i;
    }
    if (named.size() == 1)
        return chapters[named.first()];
    if (named.size() > 1) {
        QStringList numbers;
        for (const qsizetype i : std::as_const(named))
            numbers << QLocale().toString(i + 1);
        //: %1 lists the chapters' numbers ("2, 3"); %2 is the title they share.
        throw FormatFailure(
            VideoFactsTexts::tr("Chapters %1 are all named “%2”: give the chapter's number.")
                .arg(numbers.join(u", "_s), wanted));
    }
    // Numbers count from 1, and a text that is not a number ends in the same failure as one out of
    // range.
    bool isNumber = false;
    const qlonglong number = wanted.toLongLong(&isNumber);
    if (isNumber && number >= 1 && number <= chapters.size())
        return chapters[qsizetype(number - 1)];
    //: %1 is what the user asked for; %2 is the number of the last chapter.
    throw FormatFailure(
        VideoFactsTexts::tr("The video has no chapter “%1”: give a title or a number from 1 to %2.")
            .arg(wanted, QLocale().toString(chapters.size())));
}

// Both times must match exactly; -1 means that no chapter does.
int VideoFacts::chapterIndex(qint64 startSeconds, qint64 endSeconds) const {
    for (int i = 0; i < chapters.size(); ++i) {
        if (chapters[i].startSeconds == startSeconds && chapters[i].endSeconds == endSeconds)
            return i;
    }
    return -1;
}

QString endPastVideoMessage(qint64 lengthSeconds) {
    //: %1 is the video's length, such as 1:02:03.
    return VideoFactsTexts::tr("End time exceeds the video duration (%1).")
        .arg(formatTimestamp(lengthSeconds));
}

std::optional<qint64> lengthFromDuration(std::optional<double> duration) {
    const std::optional<qint64> length = wholeSeconds(duration);
    // A duration under half a second rounds to 0 and counts as unknown.
    return length && *length > 0 ? length : std::nullopt;
}

QList<VideoChapter> normalizeChapters(QList<RawChapter> raw, std::optional<qint64> lengthSeconds) {
    // Must come first: the sort and the loop below dereference start times without checking them,
    // and a NaN would break the sort's ordering.
    raw.removeIf([](const RawChapter &chapter) { return !wholeSeconds(chapter.startTime); });
    std::stable_sort(raw.begin(), raw.end(), [](const RawChapter &a, const RawChapter &b) {
        return *a.startTime < *b.startTime;
    });
    QList<VideoChapter> chapters;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const qint64 start = *wholeSeconds(raw[i].startTime);
        std::optional<qint64> end = wholeSeconds(raw[i].endTime);
        if (i + 1 < raw.size()) {
            // A missing end is taken from the next start. Starts 0 and 60 without ends, in a video
            // of 100 seconds, give 0–60 and 60–100.
            if (!end)
                end = wholeSeconds(raw[i + 1].startTime);
        } else if (lengthSeconds) {
            end = lengthSeconds; // the last chapter runs to the video's end
        }
        if (end && lengthSeconds)
            end = std::min(*end, *lengthSeconds);
        // Drops chapters with no known end or no length left after rounding, such as 10.1 to 10.4.
        if (!end || *end <= start)
            continue;
        const QString title = raw[i].title.trimmed();
        // An untitled chapter is numbered by its place among those kept, which is the number
        // chapter() accepts for it.
        chapters.append(VideoChapter{
            title.isEmpty()
                ? VideoFactsTexts::tr("Chapter %1").arg(QLocale().toString(chapters.size() + 1))
                : title,
            start, *end});
    }
    return chapters;
}

} // namespace tessaro
