/*
 * Turns a source and its subtitles into a finished clip, with encodeAndDeliver driving the other
 * functions. It builds the ffmpeg arguments, feeds ffmpeg's output lines through encodingProgress,
 * and has the resulting work file checked before deliverClip publishes it. State is kept in the
 * run: output names the file that exists in the output folder at the moment, and delivered says
 * whether it may stay. Failure clean-up relies on both, so they must be updated in step with the
 * file operations.
 */
#include "services/pipeline/clip_encoder.h"

#include "services/pipeline/clip_check.h"
#include "services/pipeline/work_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ClipEncoderTexts {
    Q_DECLARE_TR_FUNCTIONS(ClipEncoder)
};

} // namespace

QStringList encodingArguments(const ClipRequest &request, const SourceRecord &source,
                              const QList<SubtitleRecord> &subtitles, const QString &workFile) {
    const QString start = QString::number(request.startSeconds());
    const QString length = QString::number(request.endSeconds() - request.startSeconds());
    const bool combined = source.audio == source.video;

    QStringList arguments{u"-hide_banner"_s, u"-loglevel"_s, u"warning"_s, u"-nostdin"_s, u"-n"_s};
    // An "-ss" before "-i" applies to that input alone, so a separate audio file needs its own or
    // sound and picture would start at different times.
    arguments << u"-ss"_s << start << u"-i"_s << nativePath(source.video);
    if (!combined)
        arguments << u"-ss"_s << start << u"-i"_s << nativePath(source.audio);
    for (const SubtitleRecord &subtitle : subtitles)
        arguments << u"-i"_s << nativePath(subtitle.path);
    // Placed after the inputs, "-t" limits the output. A request from 90 to 120 seconds gives "-ss
    // 90" and "-t 30".
    arguments << u"-t"_s << length;
    arguments << u"-map"_s << u"0:v:0"_s << u"-map"_s << (combined ? u"0:a:0"_s : u"1:a:0"_s);
    // Inputs are numbered in the order added above. With separate audio, two subtitles are inputs
    // 2 and 3, mapped as 2:s:0 and 3:s:0, while their metadata counts output subtitle streams from
    // 0.
    const qsizetype firstSubtitleInput = combined ? 1 : 2;
    for (qsizetype i = 0; i < subtitles.size(); ++i) {
        const QString stream = QString::number(i);
        arguments << u"-map"_s << QString::number(firstSubtitleInput + i) + u":s:0"_s;
        arguments << u"-metadata:s:s:"_s + stream << u"language="_s + subtitles.at(i).language;
        arguments << u"-metadata:s:s:"_s + stream << u"title="_s + subtitles.at(i).title;
    }
    if (!subtitles.isEmpty())
        arguments << u"-c:s"_s << u"webvtt"_s;
    arguments << u"-c:v"_s << u"libx264"_s << u"-preset"_s << u"medium"_s << u"-crf"_s << u"20"_s
              << u"-pix_fmt"_s << u"yuv420p"_s;
    arguments << u"-c:a"_s << u"aac"_s << u"-b:a"_s << u"192k"_s;
    // Sends key=value progress lines to standard output, where encodingProgress picks out the one
    // it needs.
    arguments << u"-progress"_s << u"pipe:1"_s << u"-nostats"_s;
    arguments << nativePath(workFile);
    return arguments;
}

// For a 30-second clip, "out_time_us=15000000" gives 0.5. A value that is not a whole number gives
// none, and one below zero or past the end is clamped to 0 or 1.
std::optional<double> encodingProgress(const QString &line, qint64 lengthSeconds) {
    static const QString prefix = u"out_time_us="_s;
    if (!line.startsWith(prefix) || lengthSeconds <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 micros = QStringView(line).mid(prefix.size()).toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::clamp(double(micros) / (double(lengthSeconds) * 1'000'000.0), 0.0, 1.0);
}

QString outputFileName(const ClipRequest &request, qint64 attempt) {
    QString name = request.videoId() + u'_' + QString::number(request.startSeconds()) + u'-' +
                   QString::number(request.endSeconds());
    if (attempt > 0)
        name += u'_' + QString::number(attempt);
    return name + u".mkv"_s;
}

QString partialClipName(const ClipRequest &request, const QString &workFolder) {
    return u'.' + outputFileName(request, 0) + u".partial-"_s + QFileInfo(workFolder).fileName();
}

QCoro::Task<QString> deliverClip(PipelineStatePtr state, ClipRunPtr run, QString workFile) {
    const QDir folder(run->request->outputDirectory());
    const QString partial = folder.filePath(partialClipName(*run->request, run->workFolder));
    // Named before it exists, so that a failure or a stop from here on removes it.
    run->output = partial;
    // Runs on a worker thread, so it takes copies of what it needs instead of reaching into the
    // run or the state.
    auto deliver = [stop = state->stop, request = run->request, folder, workFile, partial,
                    workParent = QFileInfo(run->workFolder).path()]() -> QString {
        // What runs that died while delivering here left behind.
        workFolders::sweepDeadPartials(folder.path(), workParent);
        // The partial file sits in the same folder as the final name, so the rename need not move
        // data between file systems.
        fileWork::copyFile(workFile, partial, stop);
        // A taken name moves on to the next suffix. There is no upper bound, so the stop check on
        // each pass is what lets a stop end the search.
        for (qint64 attempt = 0;; ++attempt) {
            fileWork::ensureRunning(stop);
            const QString clip = folder.filePath(outputFileName(*request, attempt));
            if (fileWork::renameWithoutReplacing(partial, clip)) {
                fileWork::syncFolder(folder.path());
                return clip;
            }
        }
    };
    const QString clip = co_await fileWork::offThread(std::move(deliver));
    // The partial name no longer exists, so clean-up must now target the clip itself.
    run->output = clip;
    co_return clip;
}

QCoro::Task<QString> encodeAndDeliver(PipelineStatePtr state, ClipRunPtr run, SourceRecord source,
                                      QList<SubtitleRecord> subtitles) {
    state->ensureRunning();
    run->progress(true, 0.0);
    const QString workFile = QDir(run->workFolder).filePath(u"clip.mkv"_s);
    state->ensureRunning();

    const QString ffmpeg = state->tools.executable(u"ffmpeg"_s);
    const qint64 length = run->request->endSeconds() - run->request->startSeconds();
    const ToolProcess::LineCallback onLine = [state, run, length](const QString &line) {
        if (state->stopped())
            return;
        if (const auto fraction = encodingProgress(line, length))
            run->progress(true, *fraction);
    };
    const std::optional<std::chrono::milliseconds> noLimit;
    const QStringList arguments = encodingArguments(*run->request, source, subtitles, workFile);
    ToolResult result = co_await state->process.run(ffmpeg, arguments, onLine, noLimit);
    qsizetype mappedSubtitles = subtitles.size();

    // A retry makes sense only if subtitles were mapped. The stop check comes first so that a run
    // ended by a stop is not reported as a subtitle problem.
    if (result.exitCode != 0 && !subtitles.isEmpty()) {
        state->ensureRunning();
        //: %1 is what ffmpeg printed (not translated), on the lines below.
        run->warn(ClipEncoderTexts::tr("Encoding with subtitles failed; retrying without "
                                       "subtitles.\n%1")
                      .arg(result.stderrText));
        // The arguments include "-n", which makes ffmpeg refuse an existing file, so whatever the
        // first attempt left must go before the second starts.
        auto removeWorkFile = [workFile] { fileWork::removeRecursively(workFile); };
        co_await fileWork::offThread(std::move(removeWorkFile));
        state->ensureRunning();
        run->progress(true, 0.0);
        const QList<SubtitleRecord> none;
        const QStringList plain = encodingArguments(*run->request, source, none, workFile);
        result = co_await state->process.run(ffmpeg, plain, onLine, noLimit);
        // The check below must expect no subtitle tracks, or it would warn about a loss already
        // reported.
        mappedSubtitles = 0;
    }
    // The source is read no more: a cached one may go to other processes' prunes and stores.
    run->sourceLock.reset();
    // Judges the last attempt made: the retry if there was one, otherwise the first.
    result.requireSuccess(ClipEncoderTexts::tr("Clip encoding failed"));
    // QFileInfo also reports size 0 for a file that does not exist, so a missing work file ends
    // here too.
    if (QFileInfo(workFile).size() == 0)
        throw StateFailure(ClipEncoderTexts::tr("ffmpeg produced an empty clip."));

    const ClipExpectation expected{length, !source.audio.isEmpty(), mappedSubtitles};
    co_await checkClip(state, run, workFile, expected);

    const QString output = co_await deliverClip(state, run, workFile);
    // If a stop arrived during delivery, this throws while delivered is still false, and the
    // caller's clean-up then removes the clip named in run->output.
    state->ensureRunning();
    run->delivered = true;
    co_return output;
}

} // namespace tessaro
