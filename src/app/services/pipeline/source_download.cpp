#include "services/pipeline/source_download.h"

#include "services/pipeline/source_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct SourceDownloadTexts {
    Q_DECLARE_TR_FUNCTIONS(SourceDownload)
};

} // namespace

QString formatSelector(VideoQuality quality) {
    const std::optional<int> height = maxHeight(quality);
    const QString cap = height ? u"[height<=%1]"_s.arg(*height) : QString();
    return u"bv"_s + cap + u"/b"_s + cap + u",ba/b"_s + cap;
}

QString outputTemplate(const QString &folder, const QString &name) {
    QString escaped = nativePath(folder);
    escaped.replace(u'%', u"%%"_s);
    if (!escaped.endsWith(QDir::separator()))
        escaped += QDir::separator();
    return escaped + name;
}

QStringList downloadArguments(const ClipRequest &request, const QString &workFolder) {
    QStringList arguments;
    arguments << u"--no-playlist"_s << u"--no-overwrites"_s << u"--fixup"_s << u"never"_s
              << u"--socket-timeout"_s << u"30"_s << u"--retries"_s << u"3"_s
              << u"--fragment-retries"_s << u"3"_s << u"--match-filter"_s << u"!is_live"_s
              << u"--newline"_s << u"--progress"_s << u"--progress-template"_s
              << u"download:clip-progress:%(progress._percent_str)s"_s << u"--format"_s
              << formatSelector(request.quality()) << u"--format-sort"_s << u"height"_s
              << u"--output"_s
              << outputTemplate(workFolder, u"source.%(format_id)s.%(ext)s"_s)
              // The title comes with the download, before its first byte: no request of its own.
              << u"--print-to-file"_s << u"video:%(title)s"_s
              << outputTemplate(workFolder, QString::fromUtf16(titleFileName)) << u"--"_s
              << request.url();
    return arguments;
}

namespace {

// yt-dlp appends what it prints, with a line break, once per downloaded format (video and audio
// apart: twice): one printing is the shortest start, ending in a line break, that the rest
// repeats. A title with line breaks of its own stays whole.
QByteArray onePrinting(const QByteArray &printed) {
    for (qsizetype length = printed.indexOf('\n') + 1; length > 0 && length < printed.size();
         length = printed.indexOf('\n', length) + 1) {
        bool repeated = true;
        for (qsizetype i = length; i < printed.size() && repeated; ++i)
            repeated = printed[i] == printed[i - length];
        if (repeated)
            return printed.left(length);
    }
    return printed;
}

} // namespace

QString readVideoTitle(const QString &folder) {
    QFile file(QDir(folder).filePath(QString::fromUtf16(titleFileName)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString title = QString::fromUtf8(onePrinting(file.read(4096)));
    // A cut through the last character leaves a replacement character.
    while (title.endsWith(QChar::ReplacementCharacter))
        title.chop(1);
    for (QChar &c : title) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return title.simplified();
}

std::optional<double> downloadProgress(const QString &line) {
    static const QString prefix = u"clip-progress:"_s;
    if (!line.startsWith(prefix))
        return std::nullopt;
    QString number = line.mid(prefix.size());
    number.remove(u'%');
    bool ok = false;
    const double percent = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(percent))
        return std::nullopt;
    return std::clamp(percent / 100.0, 0.0, 1.0);
}

QCoro::Task<SourceRecord> downloadSource(PipelineStatePtr state, ClipRunPtr run) {
    YtDlp::Options options;
    options.runner = &state->process;
    options.onLine = [state, run](const QString &line) {
        if (state->stopped())
            return;
        if (const auto fraction = downloadProgress(line)) {
            // The title file is written before the first byte of media, and it is a line long.
            run->nameTitle(readVideoTitle(run->workFolder));
            run->progress(false, *fraction);
        }
    };
    QCoro::Task<YtDlpResult> running = state->ytDlp->run(
        YtDlpCall::download, downloadArguments(*run->request, run->workFolder), std::move(options));
    const YtDlpResult result = co_await std::move(running);
    result.requireSuccess(SourceDownloadTexts::tr("Download failed"));
    run->nameTitle(readVideoTitle(run->workFolder));

    state->ensureRunning();
    SourceRecord source = co_await probeSource(state, run->workFolder);
    state->ensureRunning();

    QStringList files{source.video};
    if (source.audio != source.video)
        files << source.audio;
    const QString titleFile = QDir(run->workFolder).filePath(QString::fromUtf16(titleFileName));
    if (QFileInfo::exists(titleFile))
        files << titleFile;
    const QString videoId = run->request->videoId();
    const QString qualityName = name(run->request->quality());
    std::exception_ptr failure;
    try {
        // False when another process holds the entry (it reads or stores the same source): then
        // the cache keeps that copy, and this run works from its own download without a word,
        // since nothing is wrong with the clip.
        const bool stored = co_await state->cache.store(videoId, qualityName, files);
        Q_UNUSED(stored);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        state->ensureRunning();
        //: %1 is the failure.
        run->warn(SourceDownloadTexts::tr("Could not retain the source in cache; continuing "
                                          "with temporary media. %1")
                      .arg(failureDescription(failure)));
    }
    co_return source;
}

} // namespace tessaro
