// Media helpers for the pipeline's tests: damaged files and what ffprobe sees in a clip.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaro::test {

// Writes a 2-second MPEG-TS file with bytes overwritten throughout, which ffprobe reads with
// errors on standard error and exit code 0. False when ffmpeg fails.
bool makeDamagedMedia(const QString &path);
// Writes a file of `seconds` with a plain-colour 64x64 video at 10 fps and 8 kHz PCM audio:
// long sources that cost next to nothing to make.
bool makeCheapMedia(const QString &path, double seconds);

struct Cue {
    double start = 0; // seconds on the clip's video timeline
    double end = 0;
    QString text;
};

struct StreamInfo {
    QString type;
    QString codec;
    QString language;
    QString title;
    QList<Cue> cues; // subtitle streams only
};

struct ClipInfo {
    bool valid = false;
    double duration = 0;
    QList<StreamInfo> streams;

    [[nodiscard]] QStringList codecs() const;
};

// Streams, tags, duration and, for each subtitle stream, its cues relative to the first video
// frame (the container may start every stream a few milliseconds late).
ClipInfo inspectClip(const QString &path);

} // namespace tessaro::test
