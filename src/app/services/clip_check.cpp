/*
 * Inspects a finished work file with ffprobe and turns each difference from what was expected into
 * a warning on the run. checkClip() drives it: it runs the tool with clipCheckArguments(), parses
 * the JSON answer and hands it to clipMismatches(), which compares streams, codecs and length
 * without side effects. The findings are held back until the pipeline is known to be still
 * running. A check that fails itself also ends as a warning.
 */
#include "services/clip_check.h"

#include "services/source_probe.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

struct Streams {
    QList<QJsonObject> video;
    QList<QJsonObject> audio;
    QList<QJsonObject> subtitles;
};

// Sorts the streams by kind, keeping their order; other kinds, such as data streams, are dropped.
// A missing "streams" entry reads as an empty array and gives three empty lists.
Streams streamsOf(const QJsonObject &answer) {
    Streams streams;
    for (const QJsonValue &value : answer.value(u"streams"_s).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(u"codec_type"_s).toString();
        if (type == u"video"_s)
            streams.video << stream;
        else if (type == u"audio"_s)
            streams.audio << stream;
        else if (type == u"subtitle"_s)
            streams.subtitles << stream;
    }
    return streams;
}

QString codecOf(const QJsonObject &stream) {
    const QString codec = stream.value(u"codec_name"_s).toString();
    return codec.isEmpty() ? u"an unknown codec"_s : codec;
}

// Seconds per frame from a rate such as "30000/1001"; 0 when the rate is unknown ("0/0").
double frameSeconds(const QJsonObject &stream) {
    // The average rate is preferred and the other is the fallback. "30000/1001" gives 1001 /
    // 30000, about 0.033 s. Requiring both numbers to be positive turns away "0/0" before the
    // division, and a text without a slash fails because its second part is empty.
    for (const QString &key : {u"avg_frame_rate"_s, u"r_frame_rate"_s}) {
        const QStringList parts = stream.value(key).toString().split(u'/');
        bool numeratorOk = false;
        bool denominatorOk = false;
        const double numerator = parts.value(0).toDouble(&numeratorOk);
        const double denominator = parts.value(1).toDouble(&denominatorOk);
        if (parts.size() == 2 && numeratorOk && denominatorOk && numerator > 0 && denominator > 0)
            return denominator / numerator;
    }
    return 0;
}

std::optional<double> durationOf(const QJsonObject &answer) {
    bool ok = false;
    const double seconds =
        answer.value(u"format"_s).toObject().value(u"duration"_s).toString().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    return seconds;
}

// One decimal, or two where one would round the length up to what is allowed.
QString secondsText(double seconds, double allowed) {
    // With 9.9 allowed, 9.87 would be shown as "9.9", which looks long enough; since 9.9 is not
    // below 9.9, the text becomes "9.87". A length of 9.52 stays "9.5".
    const QString short_ = QString::number(seconds, 'f', 1);
    return short_.toDouble() < allowed ? short_ : QString::number(seconds, 'f', 2);
}

QString counted(qsizetype count, const QString &one, const QString &many) {
    if (count == 0)
        return u"no "_s + many;
    return count == 1 ? u"1 "_s + one : QString::number(count) + u' ' + many;
}

} // namespace

QStringList clipCheckArguments(const QString &workFile) {
    return {u"-v"_s,
            u"error"_s,
            u"-show_entries"_s,
            u"stream=codec_type,codec_name,avg_frame_rate,r_frame_rate:format=duration"_s,
            u"-of"_s,
            u"json"_s,
            nativePath(workFile)};
}

QStringList clipMismatches(const QJsonObject &answer, const ClipExpectation &expected) {
    QStringList mismatches;
    const Streams streams = streamsOf(answer);

    // The branches exclude each other, so video adds at most one message, and the codec is judged
    // only when there is exactly one stream.
    if (streams.video.isEmpty())
        mismatches << u"The clip has no video although the source has."_s;
    else if (streams.video.size() > 1)
        mismatches << u"The clip has %1 video streams instead of one."_s.arg(streams.video.size());
    else if (codecOf(streams.video.first()) != u"h264"_s)
        mismatches << u"The clip's video is %1 instead of H.264."_s.arg(
            codecOf(streams.video.first()));

    // Sound streams are examined only when sound is expected.
    if (expected.audio) {
        if (streams.audio.isEmpty())
            mismatches << u"The clip has no sound although the source has."_s;
        else if (streams.audio.size() > 1)
            mismatches << u"The clip has %1 sound streams instead of one."_s.arg(
                streams.audio.size());
        else if (codecOf(streams.audio.first()) != u"aac"_s)
            mismatches << u"The clip's sound is %1 instead of AAC."_s.arg(
                codecOf(streams.audio.first()));
    }

    const qsizetype webVtt =
        std::count_if(streams.subtitles.cbegin(), streams.subtitles.cend(),
                      [](const QJsonObject &stream) { return codecOf(stream) == u"webvtt"_s; });
    if (webVtt != expected.subtitleTracks)
        mismatches << u"The clip has %1 instead of %2."_s.arg(
            counted(webVtt, u"WebVTT subtitle track"_s, u"WebVTT subtitle tracks"_s),
            expected.subtitleTracks == 0 ? u"none"_s : QString::number(expected.subtitleTracks));
    // Counted apart from the WebVTT tracks, so both messages can appear: with two expected, one
    // WebVTT and one other track give "1 WebVTT subtitle track instead of 2" and "1 subtitle track
    // that is not WebVTT".
    if (const qsizetype others = streams.subtitles.size() - webVtt; others > 0)
        mismatches << u"The clip has %1 that %2 not WebVTT."_s.arg(
            counted(others, u"subtitle track"_s, u"subtitle tracks"_s),
            others == 1 ? u"is"_s : u"are"_s);

    const std::optional<double> duration = durationOf(answer);
    // A clip may end up to one frame (at least a tenth of a second) early: ffmpeg cuts on frame
    // boundaries. The clip keeps the source's frame rate, so its own rate gives the frame.
    const double frame = streams.video.isEmpty() ? 0 : frameSeconds(streams.video.first());
    // For 10 s at 30 frames per second the frame is about 0.033 s, so the tenth counts and 9.9 s
    // is enough; at 5 frames per second the frame is 0.2 s and the limit is 9.8 s. An unknown rate
    // gives 0 and also leaves the tenth.
    const double allowed = double(expected.lengthSeconds) - std::max(0.1, frame);
    if (!duration)
        mismatches << u"The clip's length cannot be read."_s;
    else if (*duration < allowed)
        mismatches << u"The clip is %1 s long instead of the %2 s asked for."_s.arg(
            secondsText(*duration, allowed), QString::number(expected.lengthSeconds));
    return mismatches;
}

// The parameters are values because the coroutine uses them after it has been suspended, when a
// caller's references might no longer hold.
QCoro::Task<void> checkClip(PipelineStatePtr state, ClipRunPtr run, QString workFile,
                            ClipExpectation expected) {
    const QString ffprobe = state->tools.executable(u"ffprobe"_s);
    const QStringList arguments = clipCheckArguments(workFile);
    const ToolProcess::LineCallback noLines;
    const std::optional<std::chrono::milliseconds> timeLimit = 30s;
    QStringList mismatches;
    // Carried out of the catch block so that the running check comes before any warning, whether
    // the inspection succeeded or failed.
    std::exception_ptr failure;
    try {
        const ToolResult result =
            co_await state->process.run(ffprobe, arguments, noLines, timeLimit);
        result.requireSuccess(u"Unable to inspect the clip"_s);
        // At the "error" log level ffprobe prints only what it could not read.
        if (const QString errors = result.stderrText.trimmed(); !errors.isEmpty())
            mismatches << u"The clip may be damaged: "_s + errors;
        // Runs even after an error text was noted above, so one clip can be reported as damaged
        // and as mismatching.
        mismatches << clipMismatches(parseToolJson(result.stdoutText), expected);
    } catch (...) {
        failure = std::current_exception();
    }
    // A stop wins over whatever the check found or failed at.
    state->ensureRunning();
    // One warning with the reason stands in for the mismatches gathered before the failure. The
    // task then ends normally, so a failed inspection alone does not raise an error to the
    // awaiting code.
    if (failure) {
        run->warn(u"Could not check the clip before saving it: "_s + failureDescription(failure));
        co_return;
    }
    for (const QString &mismatch : std::as_const(mismatches))
        run->warn(mismatch);
}

} // namespace tessaro
