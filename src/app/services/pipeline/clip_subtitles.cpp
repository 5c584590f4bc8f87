/*
 * Turns a request's track list into trimmed cue files, with the work folder as the hand-over
 * between downloading and checking. fetchSubtitles runs downloadPass for the manual tracks and
 * then for the automatic ones, lists the .vtt files they left and matches each to a requested
 * track by the kind and code in its name. checkTrack inspects a matched file and has writeClipCues
 * write the copy whose path goes into the record. yt-dlp and ffprobe share the one runner in
 * PipelineState, so the steps follow one another, and a caught failure passes a stop check before
 * it becomes a warning.
 */
#include "services/pipeline/clip_subtitles.h"

#include "services/pipeline/source_download.h"
#include "services/pipeline/source_probe.h"
#include "services/pipeline/webvtt_cues.h"
#include "services/ytdlp/yt_dlp_trouble.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

// Gives the free functions below a tr() whose translation context is "ClipSubtitles"; translations
// are looked up under that name, so changing it would lose them.
struct ClipSubtitlesTexts {
    Q_DECLARE_TR_FUNCTIONS(ClipSubtitles)
};

// Both prefixes must match the output name that subtitleArguments builds from "captions-",
// kindWord and a dot; fetchSubtitles recognises the downloaded files by them.
const QString manualPrefix = u"captions-manual."_s;
const QString automaticPrefix = u"captions-automatic."_s;

// Any kind other than manual belongs to the automatic pass, so the two passes together cover every
// requested track once.
bool isAutomatic(SubtitleKind kind) {
    return kind != SubtitleKind::manual;
}

SubtitleTrackList tracksOfPass(const ClipRequest &request, bool automatic) {
    SubtitleTrackList tracks;
    for (const SubtitleTrack &track : request.subtitleTracks()) {
        if (isAutomatic(track.kind()) == automatic)
            tracks << track;
    }
    return tracks;
}

// The kind's word in the names of the files a pass writes.
QString kindWord(bool automatic) {
    return automatic ? u"automatic"_s : u"manual"_s;
}

// The pass's trouble: %1 is what yt-dlp printed or the failure, on the lines below.
QString passTroubleWarning(bool automatic, bool finished, const QString &detail) {
    // `finished` means that yt-dlp returned a result, even one with a failing exit code; otherwise
    // the call itself raised. Each case is a whole sentence, so that translators never have to
    // join fragments.
    if (finished) {
        return (automatic ? ClipSubtitlesTexts::tr("Some automatic subtitles could not be "
                                                   "downloaded; continuing with available "
                                                   "tracks.\n%1")
                          : ClipSubtitlesTexts::tr("Some manual subtitles could not be "
                                                   "downloaded; continuing with available "
                                                   "tracks.\n%1"))
            .arg(detail);
    }
    return (automatic ? ClipSubtitlesTexts::tr("Could not finish downloading automatic "
                                               "subtitles; continuing with available tracks.\n%1")
                      : ClipSubtitlesTexts::tr("Could not finish downloading manual subtitles; "
                                               "continuing with available tracks.\n%1"))
        .arg(detail);
}

// Writes the cues of `checked` that fall into the clip beside it and yields the new file's path.
QString writeClipCues(const QString &checked, qint64 startSeconds, qint64 lengthSeconds) {
    QFile input(checked);
    if (!input.open(QIODevice::ReadOnly))
        throw fileWork::failure(ClipSubtitlesTexts::tr("Cannot open file"), input);
    // The request counts in seconds, clipWebVtt in milliseconds: a clip from 90 s to 120 s passes
    // 90000 and 30000.
    const QString cues =
        clipWebVtt(QString::fromUtf8(input.readAll()), startSeconds * 1000, lengthSeconds * 1000);
    input.close();
    const QFileInfo info(checked);
    // The "clip-" in front keeps the new file from starting with either captions prefix, so
    // fetchSubtitles could not mistake it for a download.
    const QString path = info.dir().filePath(u"clip-"_s + info.fileName());
    QFile output(path);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fileWork::failure(ClipSubtitlesTexts::tr("Cannot open file"), output);
    const QByteArray bytes = cues.toUtf8();
    if (output.write(bytes) != bytes.size())
        throw fileWork::failure(ClipSubtitlesTexts::tr("Cannot write file"), output);
    output.close();
    // QFile buffers its writes, so a full disk may show only when close() flushes; the byte count
    // checked above does not prove that the data was stored.
    if (output.error() != QFileDevice::NoError)
        throw fileWork::failure(ClipSubtitlesTexts::tr("Cannot close file"), output);
    return path;
}

// One download pass. Yields false when the service limited the requests.
QCoro::Task<bool> downloadPass(PipelineStatePtr state, ClipRunPtr run, bool automatic) {
    const SubtitleTrackList tracks = tracksOfPass(*run->request, automatic);
    // Without tracks of this kind no tool is started, and true lets the caller go on as after an
    // ordinary pass.
    if (tracks.isEmpty())
        co_return true;
    YtDlp::Options options;
    // The runner belongs to the run's state, so PipelineState::dispose ends this download too. The
    // plain pointer stays valid because the coroutine holds `state` by value.
    options.runner = &state->process;
    options.timeLimit = 900s;

    std::exception_ptr failure;
    try {
        QCoro::Task<YtDlpResult> running =
            state->ytDlp->run(YtDlpCall::subtitlePass,
                              subtitleArguments(*run->request, run->workFolder, automatic, tracks),
                              std::move(options));
        const YtDlpResult result = co_await std::move(running);
        // Raised inside the try, a stop is caught below like any other failure; the second check
        // after the catch raises it again, this time out of the pass.
        state->ensureRunning();
        const QString errors = result.output.stderrText.trimmed();
        static const QRegularExpression problem(u"\\b(?:WARNING|ERROR):"_s);
        // The rate limit is looked for before the exit code: yt-dlp may still exit with 0.
        if (result.refusal.kind == YtDlpRefusal::tooManyRequests) {
            run->subtitlePassFailed(result.refusal);
            run->warn(ClipSubtitlesTexts::tr("YouTube limited subtitle requests (HTTP 429); "
                                             "continuing with tracks already downloaded."));
            co_return false;
        }
        // yt-dlp can exit with 0 although a track is missing, so a line such as "WARNING: ..." in
        // its error output counts as trouble too.
        if (!result.succeeded() || problem.match(errors).hasMatch()) {
            run->subtitlePassFailed(result.refusal);
            run->warn(passTroubleWarning(automatic, true,
                                         adviceFirst(ytDlpAdvice(result.refusal), errors)));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A stopped run may also surface as a tool failure. Checking first ends the run instead of
        // warning about subtitles.
        state->ensureRunning();
        // A failure that carries no refusal is reported with an empty note, so the observer hears
        // of the failed pass either way.
        run->subtitlePassFailed(ytDlpRefusalOf(failure).value_or(YtDlpRefusalNote{}));
        run->warn(passTroubleWarning(
            automatic, false, adviceFirst(ytDlpAdvice(failure), failureDescription(failure))));
    }
    // Trouble other than a rate limit still yields true: a failed manual pass does not keep the
    // automatic one from being tried.
    co_return true;
}

// Checks one fetched file and cuts its cues to the clip; raises what makes the track unusable.
QCoro::Task<SubtitleRecord> checkTrack(PipelineStatePtr state, ClipRunPtr run, QString path,
                                       QString code, QString title) {
    const QString ffprobe = state->tools.executable(u"ffprobe"_s);
    const QStringList arguments{u"-v"_s,  u"error"_s, u"-show_entries"_s, u"stream=codec_name"_s,
                                u"-of"_s, u"json"_s,  nativePath(path)};
    const ToolProcess::LineCallback noLines;
    const std::optional<std::chrono::milliseconds> timeLimit = 30s;
    // ffprobe uses the same runner as the downloads, so files are checked one at a time and a stop
    // reaches this call as well.
    const ToolResult result = co_await state->process.run(ffprobe, arguments, noLines, timeLimit);
    result.requireSuccess(ClipSubtitlesTexts::tr("Unable to inspect subtitle track"));
    const QJsonObject answer = parseToolJson(result.stdoutText);
    const QJsonValue streams = answer.value(u"streams"_s);
    // A missing "streams" key passes and ends below as "No usable VTT subtitle stream."; a key
    // with another type, null included, is a malformed answer.
    if (!streams.isUndefined() && !streams.isArray())
        //: "streams" is a key of ffprobe's answer (not translated).
        throw FormatFailure(ClipSubtitlesTexts::tr("Expected \"streams\" to be an array."));
    bool webvtt = false;
    for (const QJsonValue &stream : streams.toArray())
        webvtt = webvtt || stream.toObject().value(u"codec_name"_s).toString() == u"webvtt"_s;
    if (!webvtt)
        throw FormatFailure(ClipSubtitlesTexts::tr("No usable VTT subtitle stream."));

    // The suffix is dropped only from the language stored in the record, so "en-orig" becomes
    // "en"; matching and warnings keep the full code.
    static const QRegularExpression orig(u"-orig$"_s);
    QString language = code;
    language.remove(orig);
    const qint64 start = run->request->startSeconds();
    const qint64 length = run->request->endSeconds() - start;
    // The lambda owns copies of the path and the range, so the work off this thread reads nothing
    // from the coroutine or the request.
    auto cut = [path, start, length] { return writeClipCues(path, start, length); };
    const QString cues = co_await fileWork::offThread(std::move(cut));
    co_return SubtitleRecord{language, cues, title};
}

} // namespace

// yt-dlp reads each --sub-langs entry as a regular expression. Escaping makes the code literal,
// the anchors make "en" mean that code alone and not "en-GB", and the comma separates the entries.
QString subtitleLanguageList(const SubtitleTrackList &tracks) {
    QStringList patterns;
    for (const SubtitleTrack &track : tracks)
        patterns << u'^' + QRegularExpression::escape(track.code()) + u'$';
    return patterns.join(u',');
}

QStringList subtitleArguments(const ClipRequest &request, const QString &workFolder, bool automatic,
                              const SubtitleTrackList &tracks) {
    QStringList arguments;
    // Only subtitles are wanted, hence --skip-download. Requests are spaced by 5 seconds and not
    // retried, which keeps down the number sent to a service that limits them.
    arguments << u"--no-playlist"_s << u"--skip-download"_s << u"--socket-timeout"_s << u"30"_s
              << u"--retries"_s << u"0"_s << u"--sleep-subtitles"_s << u"5"_s
              << u"--sleep-requests"_s << u"5"_s;
    // Each pass turns its own kind on and the other off, so a file named for one kind never holds
    // the other.
    if (automatic)
        arguments << u"--no-write-subs"_s << u"--write-auto-subs"_s;
    else
        arguments << u"--write-subs"_s << u"--no-write-auto-subs"_s;
    // yt-dlp puts the language before the extension, giving names like captions-manual.en.vtt. The
    // "--" ends the options, so the address cannot be read as one.
    arguments << u"--sub-langs"_s << subtitleLanguageList(tracks) << u"--sub-format"_s << u"vtt"_s
              << u"--output"_s
              << outputTemplate(workFolder, u"captions-"_s + kindWord(automatic) + u".%(ext)s"_s)
              << u"--"_s << request.url();
    return arguments;
}

QCoro::Task<QList<SubtitleRecord>> fetchSubtitles(PipelineStatePtr state, ClipRunPtr run) {
    QList<SubtitleRecord> records;
    const ClipRequest &request = *run->request;
    if (!request.includeSubtitles())
        co_return records;
    if (request.subtitleTracks().isEmpty()) {
        run->warn(ClipSubtitlesTexts::tr("No subtitle tracks selected or available; the clip "
                                         "will have no subtitles."));
        co_return records;
    }

    // A rate limit in the manual pass skips the automatic pass.
    bool rateLimited = false;
    const bool manualPassed = co_await downloadPass(state, run, false);
    if (manualPassed) {
        const bool automaticPassed = co_await downloadPass(state, run, true);
        rateLimited = !automaticPassed;
    } else {
        rateLimited = true;
    }
    state->ensureRunning();

    // The folder is listed instead of trusting the passes' results, so tracks that arrived before
    // a failure or a rate limit are still used.
    QStringList files;
    const QFileInfoList children =
        QDir(run->workFolder)
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Unsorted);
    for (const QFileInfo &child : children) {
        if (child.filePath().endsWith(u".vtt"_s))
            files << child.filePath();
    }
    // The listing is unsorted, so sorting fixes the order of the records: automatic tracks come
    // before manual ones, then by code.
    files.sort();

    for (const QString &path : files) {
        state->ensureRunning();
        const QString base = QFileInfo(path).fileName();
        const bool automatic = base.startsWith(automaticPrefix);
        if (!automatic && !base.startsWith(manualPrefix))
            continue;
        const qsizetype prefixSize = automatic ? automaticPrefix.size() : manualPrefix.size();
        // The 4 is the length of ".vtt". For captions-manual.en.vtt the size is 22 and the prefix
        // 16, so 22 - 16 - 4 = 2 characters remain: "en".
        const QString code = base.mid(prefixSize, base.size() - prefixSize - 4);
        const SubtitleTrack *match = nullptr;
        for (const SubtitleTrack &track : request.subtitleTracks()) {
            // Kind and code must both agree, since the same language may be requested as a manual
            // and as an automatic track. A file that matches no requested track is passed over.
            if (isAutomatic(track.kind()) == automatic && track.code() == code) {
                match = &track;
                break;
            }
        }
        if (!match)
            continue;

        const QString title = match->label();
        std::exception_ptr failure;
        try {
            SubtitleRecord record = co_await checkTrack(state, run, path, code, title);
            records << record;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // A stop must end the whole run; any other failure costs only this track, and the loop
            // goes on with the next file.
            state->ensureRunning();
            //: %1 is the track's language code (en, de), %2 the failure on the lines below.
            run->warn(ClipSubtitlesTexts::tr("Skipping unusable subtitle track %1.\n%2")
                          .arg(code, failureDescription(failure)));
        }
    }
    // After a rate limit the user has already been told why tracks are missing, so an empty result
    // gets no second warning.
    if (records.isEmpty() && !rateLimited)
        run->warn(ClipSubtitlesTexts::tr("Subtitles are unavailable; the clip will have no "
                                         "subtitles."));
    co_return records;
}

} // namespace tessaro
