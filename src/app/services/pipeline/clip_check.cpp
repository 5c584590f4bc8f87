#include "services/pipeline/clip_check.h"

#include "services/pipeline/source_probe.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

struct ClipCheckTexts {
    Q_DECLARE_TR_FUNCTIONS(ClipCheck)
};

struct Streams {
    QList<QJsonObject> video;
    QList<QJsonObject> audio;
    QList<QJsonObject> subtitles;
};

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
    //: Takes the place of a codec's name: "The clip's video is an unknown codec instead of H.264."
    return codec.isEmpty() ? ClipCheckTexts::tr("an unknown codec") : codec;
}

// Seconds per frame from a rate such as "30000/1001"; 0 when the rate is unknown ("0/0").
double frameSeconds(const QJsonObject &stream) {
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
    const int decimals = QString::number(seconds, 'f', 1).toDouble() < allowed ? 1 : 2;
    return QLocale().toString(seconds, 'f', decimals);
}

QString webVttMismatch(qsizetype found, qsizetype expected) {
    if (found == 0) {
        //: %1 is the number of tracks the clip should have.
        return ClipCheckTexts::tr("The clip has no WebVTT subtitle tracks instead of %1.")
            .arg(QLocale().toString(expected));
    }
    if (expected == 0)
        return ClipCheckTexts::tr("The clip has %n WebVTT subtitle tracks instead of none.",
                                  nullptr, int(found));
    //: %1 is the number of tracks the clip should have.
    return ClipCheckTexts::tr("The clip has %n WebVTT subtitle tracks instead of %1.", nullptr,
                              int(found))
        .arg(QLocale().toString(expected));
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

    if (streams.video.isEmpty())
        mismatches << ClipCheckTexts::tr("The clip has no video although the source has.");
    else if (streams.video.size() > 1)
        mismatches << ClipCheckTexts::tr("The clip has %n video streams instead of one.", nullptr,
                                         int(streams.video.size()));
    else if (codecOf(streams.video.first()) != u"h264"_s)
        //: %1 is the codec's name as ffprobe gives it (hevc, vp9).
        mismatches << ClipCheckTexts::tr("The clip's video is %1 instead of H.264.")
                          .arg(codecOf(streams.video.first()));

    if (expected.audio) {
        if (streams.audio.isEmpty())
            mismatches << ClipCheckTexts::tr("The clip has no sound although the source has.");
        else if (streams.audio.size() > 1)
            mismatches << ClipCheckTexts::tr("The clip has %n sound streams instead of one.",
                                             nullptr, int(streams.audio.size()));
        else if (codecOf(streams.audio.first()) != u"aac"_s)
            //: %1 is the codec's name as ffprobe gives it (opus, mp3).
            mismatches << ClipCheckTexts::tr("The clip's sound is %1 instead of AAC.")
                              .arg(codecOf(streams.audio.first()));
    }

    const qsizetype webVtt =
        std::count_if(streams.subtitles.cbegin(), streams.subtitles.cend(),
                      [](const QJsonObject &stream) { return codecOf(stream) == u"webvtt"_s; });
    if (webVtt != expected.subtitleTracks)
        mismatches << webVttMismatch(webVtt, expected.subtitleTracks);
    if (const qsizetype others = streams.subtitles.size() - webVtt; others > 0)
        mismatches << ClipCheckTexts::tr("The clip has %n subtitle tracks that are not WebVTT.",
                                         nullptr, int(others));

    const std::optional<double> duration = durationOf(answer);
    // A clip may end up to one frame (at least a tenth of a second) early: ffmpeg cuts on frame
    // boundaries. The clip keeps the source's frame rate, so its own rate gives the frame.
    const double frame = streams.video.isEmpty() ? 0 : frameSeconds(streams.video.first());
    const double allowed = double(expected.lengthSeconds) - std::max(0.1, frame);
    if (!duration)
        mismatches << ClipCheckTexts::tr("The clip's length cannot be read.");
    else if (*duration < allowed)
        //: %1 is the clip's length in seconds, %2 the length asked for.
        mismatches << ClipCheckTexts::tr("The clip is %1 s long instead of the %2 s asked for.")
                          .arg(secondsText(*duration, allowed),
                               QLocale().toString(expected.lengthSeconds));
    return mismatches;
}

QCoro::Task<void> checkClip(PipelineStatePtr state, ClipRunPtr run, QString workFile,
                            ClipExpectation expected) {
    const QString ffprobe = state->tools.executable(u"ffprobe"_s);
    const QStringList arguments = clipCheckArguments(workFile);
    const ToolProcess::LineCallback noLines;
    const std::optional<std::chrono::milliseconds> timeLimit = 30s;
    QStringList mismatches;
    std::exception_ptr failure;
    try {
        const ToolResult result =
            co_await state->process.run(ffprobe, arguments, noLines, timeLimit);
        result.requireSuccess(ClipCheckTexts::tr("Unable to inspect the clip"));
        // At the "error" log level ffprobe prints only what it could not read.
        if (const QString errors = result.stderrText.trimmed(); !errors.isEmpty())
            //: %1 is what ffprobe printed (not translated).
            mismatches << ClipCheckTexts::tr("The clip may be damaged: %1").arg(errors);
        mismatches << clipMismatches(parseToolJson(result.stdoutText), expected);
    } catch (...) {
        failure = std::current_exception();
    }
    // A stop wins over whatever the check found or failed at.
    state->ensureRunning();
    if (failure) {
        //: %1 is the failure.
        run->warn(ClipCheckTexts::tr("Could not check the clip before saving it: %1")
                      .arg(failureDescription(failure)));
        co_return;
    }
    for (const QString &mismatch : std::as_const(mismatches))
        run->warn(mismatch);
}

} // namespace tessaro
