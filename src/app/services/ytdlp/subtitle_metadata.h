// Turns the metadata file yt-dlp writes for a video into the subtitle tracks it offers, and the
// video's facts (title, length, chapters) that the same file holds. The file
// comes from outside and is read defensively: malformed entries below the two subtitle tables are
// skipped, anything worse raises a failure, nothing in it can crash or stall the reader.
#pragma once

#include "domain/subtitle_track.h"
#include "domain/video_facts.h"

#include <QByteArray>
#include <QString>

namespace tessaro {

// Larger files are refused: a real metadata file is a few megabytes, while a file packed with
// tiny entries costs the JSON reader over twenty times its size in memory and seconds per 10 MiB.
inline constexpr qint64 subtitleMetadataSizeLimit = qint64(32) * 1024 * 1024;

// The sorted tracks of the "subtitles" and "automatic_captions" tables. Raises FormatFailure.
[[nodiscard]] SubtitleTrackList parseSubtitleMetadata(const QByteArray &json);

// Everything the form uses from one metadata file.
struct VideoMetadata {
    VideoFacts facts;
    SubtitleTrackList tracks;
};

// The tracks as parseSubtitleMetadata gives them, and the facts: "title", "duration" and
// "chapters" (each with "start_time", "end_time", "title"). Members of the wrong type count as
// missing; the facts never fail a file whose subtitle tables are fine.
[[nodiscard]] VideoMetadata parseVideoMetadata(const QByteArray &json);

// Reads the file at `path` and parses it. Raises FileSystemFailure when the file cannot be read
// and FormatFailure as parseSubtitleMetadata does, or when the file is larger than `sizeLimit`.
[[nodiscard]] SubtitleTrackList readSubtitleMetadata(const QString &path,
                                                     qint64 sizeLimit = subtitleMetadataSizeLimit);
// The same for parseVideoMetadata.
[[nodiscard]] VideoMetadata readVideoMetadata(const QString &path,
                                              qint64 sizeLimit = subtitleMetadataSizeLimit);

} // namespace tessaro
