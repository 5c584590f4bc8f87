/*
 * Runs ffprobe on one candidate file after another and reduces the JSON answers to a single record
 * of video path, audio path and duration. Each answer passes through parseToolJson, then streamsOf
 * and durationOf, and hasStream decides which role the file fills. A bad candidate is not skipped:
 * its failure ends the whole probe.
 */
#include "services/pipeline/source_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

struct SourceProbeTexts {
    Q_DECLARE_TR_FUNCTIONS(SourceProbe)
};

QJsonArray streamsOf(const QJsonObject &answer) {
    const QJsonValue streams = answer.value(u"streams"_s);
    // A missing key means no streams, so the file fills neither role; only a key of another type
    // is an error.
    if (streams.isUndefined())
        return {};
    if (!streams.isArray())
        //: "streams" is a key of ffprobe's answer (not translated).
        throw FormatFailure(SourceProbeTexts::tr("Expected \"streams\" to be an array."));
    return streams.toArray();
}

bool hasStream(const QJsonArray &streams, const QString &codecType) {
    for (const QJsonValue &stream : streams) {
        // An element that is not an object reads as an empty one, so its type is an empty string
        // and matches nothing.
        if (stream.toObject().value(u"codec_type"_s).toString() == codecType)
            return true;
    }
    return false;
}

double durationOf(const QJsonObject &answer) {
    // A missing "format" becomes an empty object and its duration an undefined value, which leaves
    // the text empty and ends in the failure below.
    const QJsonValue value = answer.value(u"format"_s).toObject().value(u"duration"_s);
    // A number is read through its text form like a string; null, booleans, arrays and
    // objects have no text form that reads as a number.
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = QString::number(value.toDouble(), 'g', 17);
    bool ok = false;
    const double duration = text.toDouble(&ok);
    // The text forms "inf" and "nan" convert successfully, hence the separate check for a finite
    // number.
    if (!ok || !std::isfinite(duration) || duration <= 0)
        throw FormatFailure(SourceProbeTexts::tr("Source media has no usable duration."));
    return duration;
}

} // namespace

QJsonObject parseToolJson(const QString &text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatFailure(error.errorString());
    if (!document.isObject())
        throw FormatFailure(SourceProbeTexts::tr("Expected a JSON object."));
    return document.object();
}

// Both parameters are taken by value, so the coroutine keeps its own copies while it is suspended.
QCoro::Task<SourceRecord> probeSource(PipelineStatePtr state, QString folder) {
    const QFileInfoList children = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    const QString ffprobe = state->tools.executable(u"ffprobe"_s);
    const ToolProcess::LineCallback noLines;
    const std::optional<std::chrono::milliseconds> timeLimit = 30s;

    std::optional<QString> video;
    std::optional<QString> audio;
    std::optional<double> duration;
    for (const QFileInfo &child : children) {
        // Checked again for each file, because a stop can arrive while the previous ffprobe run is
        // awaited.
        state->ensureRunning();
        // The name prefix keeps out the other files of the folder, such as the title file.
        if (!child.isFile() || child.isSymLink() || !child.fileName().startsWith(u"source."_s))
            continue;
        const QString path = child.filePath();
        // These endings are yt-dlp's unfinished data and its resume state. They are tested before
        // the size, so an empty ".part" file is reported as incomplete, not as empty.
        if (path.endsWith(u".part"_s) || path.endsWith(u".ytdl"_s))
            throw FormatFailure(SourceProbeTexts::tr("Source download is incomplete."));
        if (child.size() == 0)
            throw FormatFailure(SourceProbeTexts::tr("Source media is empty."));

        const QStringList arguments{
            u"-v"_s,  u"error"_s, u"-show_entries"_s, u"stream=codec_type:format=duration"_s,
            u"-of"_s, u"json"_s,  nativePath(path)};
        const ToolResult result =
            co_await state->process.run(ffprobe, arguments, noLines, timeLimit);
        result.requireSuccess(SourceProbeTexts::tr("Unable to inspect source media"));
        // ffprobe can report errors in the media and still exit with success, so with "-v error"
        // whatever it prints counts as damage.
        const QString errors = result.stderrText.trimmed();
        if (!errors.isEmpty())
            //: %1 is what ffprobe printed (not translated).
            throw FormatFailure(SourceProbeTexts::tr("Source media is damaged: %1").arg(errors));

        const QJsonObject answer = parseToolJson(result.stdoutText);
        const QJsonArray streams = streamsOf(answer);
        const double seconds = durationOf(answer);
        // The duration comes from the file with the video. With a 60.0 s video file and a 60.1 s
        // audio file the record says 60.0, though the audio file must have a usable duration too.
        if (hasStream(streams, u"video"_s)) {
            video = path;
            duration = seconds;
        }
        // Not an "else": one file with both kinds of stream fills both roles, and the two paths
        // are then equal, which downloadSource relies on to store it once.
        if (hasStream(streams, u"audio"_s))
            audio = path;
    }
    if (!video || !audio)
        throw StateFailure(SourceProbeTexts::tr("No usable source video and audio found. Choose a "
                                                "finished video with audio and an available "
                                                "format at the requested quality."));
    co_return SourceRecord{*video, *audio, duration};
}

} // namespace tessaro
