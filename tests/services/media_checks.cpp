/*
 * Makes small test videos with ffmpeg and reads clips back with ffprobe and ffmpeg, through a
 * blocking runTool() that returns standard output and reports success by flag. inspectClip() first
 * lists the streams, then extracts each subtitle stream as WebVTT and turns its cues into seconds
 * counted from the video's start. The programs are started by bare name, so the system has to find
 * them on its search path.
 */
#include "media_checks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tessaro::test {

namespace {

QByteArray runTool(const QString &program, const QStringList &arguments, bool *ok = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(120000);
    // waitForFinished() also yields false for a tool that could not start or ran past two minutes,
    // so the exit status and code count only after a real end.
    const bool success =
        finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!success)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    if (ok)
        *ok = success;
    return process.readAllStandardOutput();
}

double timeOf(const QString &text) {
    const QStringList parts = text.split(u':');
    double seconds = 0;
    // Multiplying by 60 at each part handles both WebVTT forms: 01:02.500 gives 62.5 and
    // 01:00:02.000 gives 3602.
    for (const QString &part : parts)
        seconds = seconds * 60 + part.toDouble();
    return seconds;
}

} // namespace

bool makeDamagedMedia(const QString &path) {
    bool ok = false;
    runTool(u"ffmpeg"_s,
            {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
             u"testsrc=size=160x120:rate=25:duration=2"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s,
             u"ultrafast"_s, u"-f"_s, u"mpegts"_s, path},
            &ok);
    QFile file(path);
    if (!ok || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    // Spoils 50 bytes in every 3000 and leaves the first 2000 bytes alone. The bound keeps each
    // replacement inside the data, so the length stays the same.
    for (qsizetype i = 2000; i + 50 < data.size(); i += 3000)
        data.replace(i, 50, QByteArray(50, '\xff'));
    // readAll() left the position at the end; without the seek the damaged copy would be appended
    // to the intact one.
    file.seek(0);
    return file.write(data) == data.size();
}

bool makeCheapMedia(const QString &path, double seconds) {
    bool ok = false;
    // anullsrc has no end of its own, so the length also goes to -t, which stops the output.
    const QString duration = QString::number(seconds);
    runTool(u"ffmpeg"_s,
            {u"-v"_s,
             u"error"_s,
             u"-y"_s,
             u"-f"_s,
             u"lavfi"_s,
             u"-i"_s,
             u"color=size=64x64:rate=10:duration="_s + duration,
             u"-f"_s,
             u"lavfi"_s,
             u"-i"_s,
             u"anullsrc=r=8000:cl=mono"_s,
             u"-t"_s,
             duration,
             u"-c:v"_s,
             u"libx264"_s,
             u"-preset"_s,
             u"ultrafast"_s,
             u"-pix_fmt"_s,
             u"yuv420p"_s,
             u"-c:a"_s,
             u"pcm_s16le"_s,
             path},
            &ok);
    return ok;
}

QStringList ClipInfo::codecs() const {
    QStringList names;
    for (const StreamInfo &stream : streams)
        names << stream.codec;
    return names;
}

ClipInfo inspectClip(const QString &path) {
    ClipInfo info;
    bool ok = false;
    const QByteArray json =
        runTool(u"ffprobe"_s,
                {u"-v"_s, u"error"_s, u"-show_entries"_s,
                 u"stream=index,codec_type,codec_name,start_time:stream_tags=language,title:"
                 "format=duration"_s,
                 u"-of"_s, u"json"_s, path},
                &ok);
    if (!ok)
        return info;
    const QJsonObject answer = QJsonDocument::fromJson(json).object();
    info.duration = answer.value(u"format"_s).toObject().value(u"duration"_s).toString().toDouble();
    double videoStart = 0;
    // Counts subtitle streams only, because ffmpeg's 0:s:N numbers them among themselves.
    int subtitleIndex = 0;
    for (const QJsonValue &value : answer.value(u"streams"_s).toArray()) {
        const QJsonObject stream = value.toObject();
        const QJsonObject tags = stream.value(u"tags"_s).toObject();
        StreamInfo entry{stream.value(u"codec_type"_s).toString(),
                         stream.value(u"codec_name"_s).toString(),
                         tags.value(u"language"_s).toString(),
                         tags.value(u"title"_s).toString(),
                         {}};
        if (entry.type == u"video"_s)
            videoStart = stream.value(u"start_time"_s).toString().toDouble();
        info.streams << entry;
    }
    // A second pass, since a subtitle stream may be listed before the video whose start is
    // subtracted from its cues.
    for (StreamInfo &stream : info.streams) {
        if (stream.type != u"subtitle"_s)
            continue;
        const QString text = QString::fromUtf8(
            runTool(u"ffmpeg"_s,
                    {u"-v"_s, u"error"_s, u"-i"_s, path, u"-map"_s,
                     u"0:s:"_s + QString::number(subtitleIndex++), u"-f"_s, u"webvtt"_s, u"-"_s},
                    &ok));
        // Skips cue settings behind the end time and captures the first line of the cue's text.
        static const QRegularExpression cue(u"([\\d:.]+) --> ([\\d:.]+)[^\\n]*\\n([^\\n]*)"_s);
        for (auto it = cue.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            stream.cues << Cue{timeOf(match.captured(1)) - videoStart,
                               timeOf(match.captured(2)) - videoStart, match.captured(3)};
        }
    }
    info.valid = true;
    return info;
}

} // namespace tessaro::test
