// Whole pipeline runs: the fake yt-dlp writes small media, the real ffprobe and ffmpeg inspect
// and cut it, and each delivered clip is checked with ffprobe.
#include "entry_holder.h"
#include "fake_tools.h"
#include "media_checks.h"
#include "test_support.h"

#include "services/pipeline/clip_encoder.h"
#include "services/pipeline/clip_pipeline.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// The message that runs ended by dispose() or stopRuns() must fail with, word for word.
const QString stopped = u"Processing was stopped."_s;

// Everything a run reported, in order: "progress <encoding> <fraction|none>" and "warning <text>".
struct Recorder {
    // One list for progress, titles and warnings together, so a test can check the order between
    // kinds. Fractions go through QString::number, so 100.0% is recorded as "progress false 1" and
    // 10.0% as "progress false 0.1".
    QStringList events;
    QStringList warnings;
    QStringList titles;
    // The same reports with their raw values, for range checks that the text form would make
    // clumsy.
    QList<std::pair<bool, std::optional<double>>> progress;
    // Called from inside the pipeline's own progress callback, after the report has been recorded.
    // It is read at call time, so a test may set it at any point before the run.
    std::function<void(bool, std::optional<double>)> onProgressHook;

    // The lambda captures this, so the Recorder must stay where it is and outlive the run that
    // reports to it. The same goes for the warning and title callbacks.
    ClipPipeline::ProgressCallback progressCallback() {
        return [this](bool encoding, std::optional<double> fraction) {
            progress.append({encoding, fraction});
            events << u"progress %1 %2"_s.arg(encoding ? u"true"_s : u"false"_s,
                                              fraction ? QString::number(*fraction) : u"none"_s);
            if (onProgressHook)
                onProgressHook(encoding, fraction);
        };
    }
    ClipPipeline::WarningCallback warningCallback() {
        return [this](const QString &text) {
            warnings << text;
            events << u"warning "_s + text;
        };
    }
    ClipPipeline::Observer observer() {
        ClipPipeline::Observer observer;
        observer.progress = progressCallback();
        observer.warning = warningCallback();
        observer.title = [this](const QString &title) {
            titles << title;
            events << u"title "_s + title;
        };
        return observer;
    }
};

// Media are made once per test run and handed to the fake as fixtures to copy.
QString g_mediaFolder;

// The file name spells out the content, such as v1a1d3.mp4 for three seconds with video and audio,
// so a second request with the same values finds the file and skips the encoding. g_mediaFolder
// must be set first, which initTestCase does.
QJsonObject mediaFile(const QString &formatId, const QString &ext, bool video, bool audio,
                      double duration) {
    const QString path =
        QDir(g_mediaFolder)
            .filePath(u"v%1a%2d%3.%4"_s.arg(int(video)).arg(int(audio)).arg(duration).arg(ext));
    // QVERIFY cannot be used here because it leaves with a bare return and this function returns a
    // value, so a failure ends the whole program.
    if (!QFileInfo::exists(path) &&
        !test::makeMedia(path, {.video = video, .audio = audio, .duration = duration}))
        qFatal("cannot make %s", qPrintable(path));
    // The fake builds the delivered name from the fields: format_id 137 and ext mp4 end up as
    // source.137.mp4.
    return QJsonObject{{u"fields"_s, QJsonObject{{u"format_id"_s, formatId}, {u"ext"_s, ext}}},
                       {u"fixture"_s, path}};
}

// Unlike mediaFile, this gives the exact file name and its text, which lets a scenario drop
// subtitles or stray files such as clip.mkv into the work folder.
QJsonObject namedFile(const QString &name, const QString &text) {
    return QJsonObject{{u"name"_s, name}, {u"text"_s, text}};
}

// Video and audio arrive as two files, so the percentage runs up twice and falls from 100 back to
// 50 in between. The Destination line carries no progress and must produce no report.
QJsonObject separateDownload(double duration = 4) {
    return QJsonObject{
        {u"stdout"_s, QJsonArray{u"clip-progress:  10.0%"_s, u"clip-progress:100.0%"_s,
                                 u"[download] Destination: somewhere"_s, u"clip-progress:  50.0%"_s,
                                 u"clip-progress:100.0%"_s}},
        {u"files"_s, QJsonArray{mediaFile(u"137"_s, u"mp4"_s, true, false, duration),
                                mediaFile(u"140"_s, u"m4a"_s, false, true, duration)}}};
}

// One file carrying both streams. No output lines are scripted, so tests that need a download
// percentage insert their own "stdout".
QJsonObject combinedDownload(double duration = 3) {
    return QJsonObject{
        {u"files"_s, QJsonArray{mediaFile(u"18"_s, u"mp4"_s, true, true, duration)}}};
}

// The blank line ends the WebVTT header; without it the first cue would be read as part of the
// header.
QString vtt(const QString &cues) {
    return u"WEBVTT\nKind: captions\n\n"_s + cues;
}

// Hidden entries are included because the partial copy of a clip starts with a dot and would
// otherwise go unnoticed. A folder that does not exist gives an empty list, so this also serves
// for an output folder that was not created.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Gives an empty text when there was no error, so a test can compare success and failure rows with
// the same line.
template <typename T> QString failureMessage(const test::Outcome<T> &outcome) {
    if (!outcome.error)
        return {};
    // An exception_ptr can only be read by throwing it again. Failure is caught first because its
    // message() is the text the tests compare.
    try {
        std::rethrow_exception(outcome.error);
    } catch (const Failure &failure) {
        return failure.message();
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

// Creates the parent folders too, so a cache entry can be set up with one call. A failing QVERIFY
// marks the test as failed but returns from this helper alone.
void writeFile(const QString &path, const QByteArray &content) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened reads as empty, so comparing with the expected content also fails
// when the file is missing.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ReadWrite keeps the content, whereas WriteOnly alone would truncate the file. Setting the time
// needs the file open.
void setModified(const QString &path, const QDateTime &time) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

// Runs the clip pipeline from request to saved file and checks what comes out at each border: the
// clip, the warnings and progress, the yt-dlp calls and the contents of the output, cache and
// temporary folders. Sample media are made once, while init gives each test and each data row a
// new fake with its own folders. A test scripts the fake's downloads, starts the pipeline through
// run and reads the Outcome and the Recorder. The stop tests also act in the middle of a run, from
// progress reports, a poll or a folder watcher.
class TestClipPipeline : public QObject {
    Q_OBJECT

    QTemporaryDir m_shared; // media made once for the whole test
    // 250.7 seconds long, for the checks of an end time near the end of the source.
    QString m_longSource;
    QString m_damagedSource;

    // Its root directory contains m_temp, m_out and m_cache, so those paths are valid only for the
    // current test.
    std::unique_ptr<test::FakeTools> m_fake;
    QString m_temp;
    QString m_out;
    QString m_cache;
    // TMPDIR as it was before the first test, put back after each one.
    QByteArray m_oldTmpdir;

    // Entries are named by video id and quality, so the same video at another quality has its own
    // entry, such as abcdefghijk-best.
    [[nodiscard]] QString cacheEntry(const QString &name = u"abcdefghijk-p720"_s) const {
        return QDir(m_cache).filePath(u"sources/"_s + name);
    }

    // Times are in seconds: request(1, 3) asks for a two-second clip named abcdefghijk_1-3.mkv.
    // m_out is read at the moment of the call, so a test that wants another output folder changes
    // m_out first.
    [[nodiscard]] ClipRequestPtr request(qint64 start, qint64 end,
                                         VideoQuality quality = VideoQuality::p720,
                                         bool includeSubtitles = false,
                                         SubtitleTrackList tracks = {}) const {
        // The request is const and shared, so the pipeline can keep it for the whole run without
        // it changing underneath.
        return std::make_shared<const ClipRequest>(
            u"abcdefghijk"_s, u"https://www.youtube.com/watch?v=abcdefghijk"_s, m_out, start, end,
            includeSubtitles, tracks, quality);
    }

    test::Outcome<QString> run(ClipPipeline &pipeline, ClipRequestPtr clip, Recorder &recorder) {
        // A failure comes back in the Outcome and is not thrown here, so callers look at
        // outcome.error before they use outcome.value.
        return test::runTask(pipeline.run(clip, recorder.observer()), 120000);
    }

    // The work folder and every other trace of a run are gone from the temporary folder.
    void verifyNoLeftovers() { QCOMPARE(entries(m_temp), QStringList()); }

    // Progress reports come in the documented order and stay within 0…1.
    static void verifyProgressOrder(const Recorder &recorder) {
        // The first report must be download progress without a fraction, the indeterminate state
        // shown before anything is known.
        QVERIFY(!recorder.progress.isEmpty());
        QCOMPARE(recorder.progress.first().first, false);
        QVERIFY(!recorder.progress.first().second.has_value());
        bool encoding = false;
        // From the second report on a fraction is required. Download fractions may fall, since a
        // second file starts its own count, so no rising order is demanded.
        for (qsizetype i = 1; i < recorder.progress.size(); ++i) {
            const auto &[phase, fraction] = recorder.progress.at(i);
            QVERIFY(fraction.has_value());
            QVERIFY(*fraction >= 0 && *fraction <= 1);
            // The switch to encoding must be reported as exactly 0, and once it has happened no
            // download report may follow.
            if (phase && !encoding) {
                QCOMPARE(*fraction, 0.0);
                encoding = true;
            }
            QVERIFY2(phase || !encoding, "download progress after encoding began");
        }
        // Without this a run that reported nothing but download progress would pass.
        QVERIFY(encoding);
    }

private Q_SLOTS:
    // Qt Test calls this before the first test and its data function, so the data rows can already
    // use the media folder and the damaged file.
    void initTestCase() {
        QVERIFY(m_shared.isValid());
        g_mediaFolder = m_shared.path();
        m_longSource = m_shared.filePath(u"long.mkv"_s);
        QVERIFY(test::makeCheapMedia(m_longSource, 250.7));
        m_damagedSource = m_shared.filePath(u"damaged.ts"_s);
        QVERIFY(test::makeDamagedMedia(m_damagedSource));
        // Must be read before init points TMPDIR at a test's own folder.
        m_oldTmpdir = qgetenv("TMPDIR");
    }

    void cleanupTestCase() { qputenv("TMPDIR", m_oldTmpdir); }

    // Runs before each data row as well, so no row sees the cache or output of the one before.
    void init() {
        m_fake = std::make_unique<test::FakeTools>();
        QVERIFY(m_fake->isValid());
        const QDir root(m_fake->rootDirectory());
        m_temp = root.filePath(u"tmp"_s);
        QVERIFY(QDir().mkpath(m_temp));
        // Qt takes its temporary folder from TMPDIR on Unix. Pointing it into the fake's root puts
        // the work folder where verifyNoLeftovers can look, with nothing from other programs in
        // the way.
        qputenv("TMPDIR", QFile::encodeName(m_temp));
        // The output and cache folders are only named here, not created, so most runs also show
        // that the pipeline makes them itself.
        m_out = root.filePath(u"out"_s);
        m_cache = root.filePath(u"cache"_s);
    }

    // TMPDIR is restored before the fake is released, so it does not go on pointing into a folder
    // that belonged to the fake.
    void cleanup() {
        qputenv("TMPDIR", m_oldTmpdir);
        m_fake.reset();
    }

    // The clip covers seconds 1 to 3. The cue "before" ends at 0.9 and is dropped, "inside" moves
    // from 1.5–2.0 to 0.5–1.0, and "across end" moves from 2.8 to 1.8 and is cut at the clip's
    // end, 2.0. The automatic cue moves from 1.2–1.8 to 0.2–0.8.
    void separateVideoAndAudioWithSubtitles() {
        m_fake->setScenario(QJsonObject{
            {u"download"_s, separateDownload(4)},
            {u"subtitles-manual"_s,
             QJsonObject{{u"files"_s, QJsonArray{namedFile(
                                          u"captions-manual.en.vtt"_s,
                                          vtt(u"00:00:00.500 --> 00:00:00.900\nbefore\n\n"
                                              "00:00:01.500 --> 00:00:02.000\ninside\n\n"
                                              "00:00:02.800 --> 00:00:03.500\nacross end\n"_s))}}}},
            {u"subtitles-automatic"_s,
             QJsonObject{{u"files"_s, QJsonArray{namedFile(
                                          u"captions-automatic.en-orig.vtt"_s,
                                          vtt(u"00:00:01.200 --> 00:00:01.800\nauto\n"_s))}}}}});
        // One manual and one automatic track, so both subtitle passes have to run. They are listed
        // manual first, the reverse of their order in the clip.
        const SubtitleTrackList tracks{{u"en"_s, u"English"_s, SubtitleKind::manual},
                                       {u"en-orig"_s, u"English"_s, SubtitleKind::automatic}};
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome =
            run(pipeline, request(1, 3, VideoQuality::p720, true, tracks), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        QCOMPARE(recorder.warnings, QStringList());

        // The name is the video id followed by the start and end of the request.
        const QString expected = QDir(m_out).filePath(u"abcdefghijk_1-3.mkv"_s);
        QCOMPARE(*outcome.value, QDir::toNativeSeparators(expected));
        QCOMPARE(entries(m_out), QStringList{u"abcdefghijk_1-3.mkv"_s});
        const test::ClipInfo clip = test::inspectClip(expected);
        QVERIFY(clip.valid);
        // Codecs are listed in stream order, which is why the subtitle streams are read at
        // positions 2 and 3 below.
        QCOMPARE(clip.codecs(), (QStringList{u"h264"_s, u"aac"_s, u"webvtt"_s, u"webvtt"_s}));
        QVERIFY2(qAbs(clip.duration - 2) <= 0.04, qPrintable(QString::number(clip.duration)));

        // Automatic tracks sort first; each cue sits where it was in the source, minus the start.
        const test::StreamInfo &automatic = clip.streams.at(2);
        // The track was requested as en-orig, but the clip carries the plain language en; the
        // title tells it apart from the manual track.
        QCOMPARE(automatic.language, u"en"_s);
        QCOMPARE(automatic.title, u"English (automatic)"_s);
        QCOMPARE(automatic.cues.size(), 1);
        QCOMPARE(automatic.cues.at(0).text, u"auto"_s);
        QVERIFY(qAbs(automatic.cues.at(0).start - 0.2) < 0.01);
        QVERIFY(qAbs(automatic.cues.at(0).end - 0.8) < 0.01);
        const test::StreamInfo &manual = clip.streams.at(3);
        QCOMPARE(manual.language, u"en"_s);
        QCOMPARE(manual.title, u"English"_s);
        QCOMPARE(manual.cues.size(), 2);
        QCOMPARE(manual.cues.at(0).text, u"inside"_s);
        QVERIFY(qAbs(manual.cues.at(0).start - 0.5) < 0.01);
        QVERIFY(qAbs(manual.cues.at(0).end - 1.0) < 0.01);
        QCOMPARE(manual.cues.at(1).text, u"across end"_s);
        QVERIFY(qAbs(manual.cues.at(1).start - 1.8) < 0.01);
        // Only an upper bound is checked: the cue would have ended at 2.5, so it must have been
        // cut to the clip's length.
        QVERIFY(manual.cues.at(1).end <= 2.0 + 0.01);

        verifyProgressOrder(recorder);
        // The five scripted lines give four reports after the opening one: 0.1, 1, 0.5 and 1. The
        // next event is already the start of encoding, so the two subtitle passes add no progress
        // of their own.
        QCOMPARE(
            recorder.events.mid(0, 5),
            (QStringList{u"progress false none"_s, u"progress false 0.1"_s, u"progress false 1"_s,
                         u"progress false 0.5"_s, u"progress false 1"_s}));
        QCOMPARE(recorder.events.at(5), u"progress true 0"_s);

        QCOMPARE(m_fake->callKinds(),
                 (QStringList{u"download"_s, u"subtitles-manual"_s, u"subtitles-automatic"_s}));
        const QList<QStringList> calls = m_fake->calls();
        const QStringList &download = calls.at(0);
        // In yt-dlp's format syntax the comma asks for two downloads and each slash gives a
        // fallback. A video without separate streams therefore yields a combined file, as long as
        // it fits the height limit.
        QCOMPARE(download.at(download.indexOf(u"--format"_s) + 1),
                 u"bv[height<=720]/b[height<=720],ba/b[height<=720]"_s);
        // yt-dlp reads these codes as regular expressions, so they are anchored and the hyphen is
        // escaped: asking for en must not bring en-orig along.
        QCOMPARE(calls.at(1).at(calls.at(1).indexOf(u"--sub-langs"_s) + 1), u"^en$"_s);
        QCOMPARE(calls.at(2).at(calls.at(2).indexOf(u"--sub-langs"_s) + 1), u"^en\\-orig$"_s);

        // The entry holds the media and the marker "complete" but neither the subtitles nor a
        // title, as this scenario gives none.
        QCOMPARE(entries(cacheEntry()),
                 (QStringList{u"complete"_s, u"source.137.mp4"_s, u"source.140.m4a"_s}));
        verifyNoLeftovers();
    }

    // The title comes with the download and is kept with the cached source.
    void combinedFileThenCachedReuse() {
        QJsonObject download = combinedDownload(3);
        download.insert(u"title"_s, u"Ein Lied — 歌"_s);
        // Written without decimals or padding, unlike the lines in separateDownload; both forms
        // must be understood.
        download.insert(u"stdout"_s, QJsonArray{u"clip-progress: 50%"_s});
        m_fake->setScenario(QJsonObject{{u"download"_s, download}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder first;
        const auto made = run(pipeline, request(0, 2, VideoQuality::best), first);
        QVERIFY2(!made.error, qPrintable(failureMessage(made)));
        QCOMPARE(first.warnings, QStringList());
        // Named before the download's first progress, once.
        QCOMPARE(first.events.mid(1, 2),
                 (QStringList{u"title Ein Lied — 歌"_s, u"progress false 0.5"_s}));
        QCOMPARE(first.titles, QStringList{u"Ein Lied — 歌"_s});
        const test::ClipInfo clip = test::inspectClip(*made.value);
        QCOMPARE(clip.codecs(), (QStringList{u"h264"_s, u"aac"_s}));
        QVERIFY(qAbs(clip.duration - 2) <= 0.04);
        // title.txt is what lets the second run below name the video without calling yt-dlp.
        QCOMPARE(entries(cacheEntry(u"abcdefghijk-best"_s)),
                 (QStringList{u"complete"_s, u"source.18.mp4"_s, u"title.txt"_s}));
        // The best quality puts no height limit into the format.
        QCOMPARE(m_fake->calls().at(0).at(m_fake->calls().at(0).indexOf(u"--format"_s) + 1),
                 u"bv/b,ba/b"_s);

        // The same clip again: the cached source serves it and the name moves on.
        Recorder second;
        const auto again = run(pipeline, request(0, 2, VideoQuality::best), second);
        QVERIFY2(!again.error, qPrintable(failureMessage(again)));
        QCOMPARE(second.titles, QStringList{u"Ein Lied — 歌"_s});
        // The fake has counted calls since the start of the test, so a single download over two
        // runs means the second made none.
        QCOMPARE(m_fake->callKinds(), QStringList{u"download"_s});
        QCOMPARE(entries(m_out),
                 (QStringList{u"abcdefghijk_0-2.mkv"_s, u"abcdefghijk_0-2_1.mkv"_s}));
        verifyNoLeftovers();
    }

    // The entry is built by hand with a marker 23 hours old. It must still count as fresh, and
    // using it must bring the marker's time up to now.
    void freshCachedSourceIsReusedAndRenewed() {
        const QString entry = cacheEntry();
        QVERIFY(QDir().mkpath(entry));
        QVERIFY(test::makeMedia(QDir(entry).filePath(u"source.18.mp4"_s), {.duration = 3}));
        writeFile(QDir(entry).filePath(u"complete"_s), {});
        setModified(QDir(entry).filePath(u"complete"_s),
                    QDateTime::currentDateTime().addSecs(-23 * 3600));
        // Any download would fail, so a run that succeeds must have used the cached file.
        m_fake->setScenario(QJsonObject{{u"download"_s, QJsonObject{{u"exitCode"_s, 1}}}});

        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        // One second of slack, because a file system may store times more coarsely than the clock
        // gives them.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        QCOMPARE(recorder.warnings, QStringList());
        QCOMPARE(m_fake->callKinds(), QStringList());
        QVERIFY(QFileInfo(QDir(entry).filePath(u"complete"_s)).lastModified() >= before);
        // No download progress: the status stays indeterminate until encoding starts.
        QCOMPARE(recorder.events.mid(0, 2),
                 (QStringList{u"progress false none"_s, u"progress true 0"_s}));
        QCOMPARE(entries(entry), (QStringList{u"complete"_s, u"source.18.mp4"_s}));
        verifyNoLeftovers();
    }

    // Each row leaves an entry that cannot be used; the reason must appear in the warning shown
    // before the new download.
    void unusableCacheEntryIsReplaced_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::addRow("unreadable media")
            << u"source.18.mp4"_s << QByteArray("garbage") << u"Unable to inspect source media"_s;
        QTest::addRow("empty candidate")
            << u"source.18.mp4"_s << QByteArray() << u"Source media is empty."_s;
        QTest::addRow("unfinished download")
            << u"source.18.mp4.part"_s << QByteArray("x") << u"Source download is incomplete."_s;
    }
    void unusableCacheEntryIsReplaced() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString entry = cacheEntry();
        writeFile(QDir(entry).filePath(name), content);
        // The marker claims that the entry is finished, so the fault has to be found in the files
        // themselves.
        writeFile(QDir(entry).filePath(u"complete"_s), {});
        m_fake->setScenario(QJsonObject{{u"download"_s, combinedDownload(3)}});

        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        QCOMPARE(recorder.warnings.size(), 1);
        // The bad entry costs one warning and a download, not the run.
        QVERIFY2(recorder.warnings.at(0).startsWith(
                     u"Source cache unavailable or unusable; downloading again. "_s),
                 qPrintable(recorder.warnings.at(0)));
        QVERIFY2(recorder.warnings.at(0).contains(reason), qPrintable(recorder.warnings.at(0)));
        QCOMPARE(m_fake->callKinds(), QStringList{u"download"_s});
        // The old file is replaced, not joined: in the third row source.18.mp4.part must be gone.
        QCOMPARE(entries(entry), (QStringList{u"complete"_s, u"source.18.mp4"_s}));
        // The seven bytes of "garbage" or the empty file would fail this; real media is far
        // larger.
        QVERIFY(readFile(QDir(entry).filePath(u"source.18.mp4"_s)).size() > 1000);
        verifyNoLeftovers();
    }

    void unusableDownloadFailsTheRun_data() {
        QTest::addColumn<QJsonObject>("download");
        QTest::addColumn<QString>("message");
        // The name looks like a proper source file, so only its size gives it away.
        const QJsonObject zeroBytes{
            {u"fields"_s, QJsonObject{{u"format_id"_s, u"18"_s}, {u"ext"_s, u"mp4"_s}}},
            {u"bytes"_s, 0}};
        QTest::addRow("zero bytes")
            << QJsonObject{{u"files"_s, QJsonArray{zeroBytes}}} << u"Source media is empty."_s;
        // A leftover .part must fail the run even though a playable file lies next to it.
        QTest::addRow(".part beside a finished file")
            << QJsonObject{{u"files"_s, QJsonArray{mediaFile(u"18"_s, u"mp4"_s, true, true, 2),
                                                   namedFile(u"source.18.mp4.part"_s, u"x"_s)}}}
            << u"Source download is incomplete."_s;
        // An empty scenario: the fake exits normally without writing a file, so the exit code
        // alone does not tell that something is missing.
        QTest::addRow("nothing written (a live video)")
            << QJsonObject{}
            << u"No usable source video and audio found. Choose a finished video with audio and "
               "an available format at the requested quality."_s;
        // The message ends in a colon and a space, which makes the test compare just the
        // beginning, as the rest is detail that varies.
        QTest::addRow("damaged media")
            << QJsonObject{{u"files"_s, QJsonArray{QJsonObject{
                                            {u"fields"_s, QJsonObject{{u"format_id"_s, u"93"_s},
                                                                      {u"ext"_s, u"ts"_s}}},
                                            {u"fixture"_s, m_damagedSource}}}}}
            << u"Source media is damaged: "_s;
        // The message is the tool's own error text without its final newline.
        QTest::addRow("download fails")
            << QJsonObject{{u"exitCode"_s, 1},
                           {u"stderr"_s, u"ERROR: [youtube] abcdefghijk: Video unavailable\n"_s}}
            << u"ERROR: [youtube] abcdefghijk: Video unavailable"_s;
    }
    void unusableDownloadFailsTheRun() {
        QFETCH(QJsonObject, download);
        QFETCH(QString, message);
        m_fake->setScenario(QJsonObject{{u"download"_s, download}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY(outcome.error);
        const QString actual = failureMessage(outcome);
        // A text ending in ": " is a prefix, and something must follow it; any other text has to
        // match in full.
        if (message.endsWith(u": "_s))
            QVERIFY2(actual.startsWith(message) && actual.size() > message.size(),
                     qPrintable(actual));
        else
            QCOMPARE(actual, message);
        QCOMPARE(entries(m_out), QStringList());
        // A source that failed its checks must not reach the cache, or later runs would start from
        // it.
        QVERIFY(!QFileInfo::exists(cacheEntry()));
        verifyNoLeftovers();
    }

    // The fake prints nothing to stderr, so the message has to be made from the exit code.
    void downloadFailureIsLabelled() {
        m_fake->setScenario(QJsonObject{{u"download"_s, QJsonObject{{u"exitCode"_s, 2}}}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY(outcome.error);
        // Thrown again to reach label(), which failureMessage does not show. The label says which
        // step failed and the message says why.
        try {
            std::rethrow_exception(outcome.error);
        } catch (const ToolFailure &failure) {
            QCOMPARE(failure.label(), u"Download failed"_s);
            QCOMPARE(failure.message(), u"Process exited with code 2."_s);
        }
    }

    // The source lasts 250.7 seconds. An end of 251 lies 0.3 past it and is accepted; 252 lies 1.3
    // past it and is refused. The message drops the fraction: 250 seconds are 04:10, where
    // rounding would give 04:11.
    void endTimeAgainstDuration_data() {
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QString>("message");
        QTest::addRow("half a second past the end") << qint64(251) << QString();
        QTest::addRow("beyond") << qint64(252) << u"End time exceeds the video duration (04:10)."_s;
    }
    void endTimeAgainstDuration() {
        QFETCH(qint64, end);
        QFETCH(QString, message);
        m_fake->setScenario(QJsonObject{
            {u"download"_s,
             QJsonObject{{u"files"_s, QJsonArray{QJsonObject{
                                          {u"fields"_s, QJsonObject{{u"format_id"_s, u"43"_s},
                                                                    {u"ext"_s, u"mkv"_s}}},
                                          {u"fixture"_s, m_longSource}}}}}}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        // Starting at 249 keeps the encoded piece to about two seconds despite the long source.
        const auto outcome = run(pipeline, request(249, end), recorder);
        // Serves both rows, since a run without an error gives an empty message.
        QCOMPARE(failureMessage(outcome), message);
        if (message.isEmpty()) {
            const test::ClipInfo clip = test::inspectClip(*outcome.value);
            QCOMPARE(clip.codecs(), (QStringList{u"h264"_s, u"aac"_s}));
        } else {
            QVERIFY_THROWS_EXCEPTION(FormatFailure, std::rethrow_exception(outcome.error));
            QCOMPARE(entries(m_out), QStringList());
        }
        verifyNoLeftovers();
    }

    // A null manual or automatic value leaves that pass out of the scenario. The kinds column
    // lists the yt-dlp calls expected in order, and languages lists the subtitle streams expected
    // in the finished clip. Every row expects a clip, whatever happens to its subtitles.
    void subtitleProblems_data() {
        QTest::addColumn<QJsonValue>("manual");
        QTest::addColumn<QJsonValue>("automatic");
        QTest::addColumn<bool>("include");
        QTest::addColumn<SubtitleTrackList>("tracks");
        QTest::addColumn<QStringList>("warnings"); // each is the start of a warning
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("languages");

        // The translated track is fetched by the automatic pass. Rows that take only the first
        // track with mid(0, 1) therefore expect no automatic call.
        const SubtitleTrackList enAndDe{{u"en"_s, u"English"_s, SubtitleKind::manual},
                                        {u"de"_s, u"German"_s, SubtitleKind::translated}};
        const QJsonObject enFile = namedFile(u"captions-manual.en.vtt"_s,
                                             vtt(u"00:00:00.500 --> 00:00:01.000\nhello\n"_s));
        const QString rateLimited = u"YouTube limited subtitle requests (HTTP 429); continuing "
                                    "with tracks already downloaded."_s;
        const QString unavailable =
            u"Subtitles are unavailable; the clip will have no subtitles."_s;

        // The German track would need the automatic pass, but after a 429 no further subtitle
        // request may be sent, so that call is missing from the expected kinds.
        QTest::addRow("429 in the manual pass skips the automatic pass")
            << QJsonValue(QJsonObject{{u"exitCode"_s, 1},
                                      {u"stderr"_s,
                                       u"ERROR: Unable to download video subtitles for 'en': HTTP "
                                       "Error 429: Too Many Requests\n"_s}})
            << QJsonValue() << true << enAndDe << QStringList{rateLimited}
            << QStringList{u"download"_s, u"subtitles-manual"_s} << QStringList();
        // Here the limit is recognised from the words alone, in lower case and without the number
        // 429, and the English file already written is still used.
        QTest::addRow("429 keeps what was fetched")
            << QJsonValue(QJsonObject{{u"files"_s, QJsonArray{enFile}},
                                      {u"stderr"_s, u"too many requests\n"_s}})
            << QJsonValue() << true << enAndDe << QStringList{rateLimited}
            << QStringList{u"download"_s, u"subtitles-manual"_s} << QStringList{u"en"_s};
        // Output on stderr is passed on as a warning even when the tool reports success.
        QTest::addRow("warning with exit code 0")
            << QJsonValue(QJsonObject{{u"files"_s, QJsonArray{enFile}},
                                      {u"stderr"_s, u"WARNING: some formats are missing\n"_s}})
            << QJsonValue() << true << enAndDe.mid(0, 1)
            << QStringList{u"Some manual subtitles could not be downloaded; continuing with "
                           "available tracks.\nWARNING: some formats are missing"_s}
            << QStringList{u"download"_s, u"subtitles-manual"_s} << QStringList{u"en"_s};
        // SubRip text under a .vtt name: no WEBVTT header and commas in the times. Skipping the
        // track leaves none, hence the second warning.
        QTest::addRow("a file ffprobe rejects")
            << QJsonValue(QJsonObject{
                   {u"files"_s,
                    QJsonArray{namedFile(u"captions-manual.en.vtt"_s,
                                         u"1\n00:00:00,500 --> 00:00:01,000\nSubRip\n"_s)}}})
            << QJsonValue() << true << enAndDe.mid(0, 1)
            << QStringList{u"Skipping unusable subtitle track en.\nFormatFailure: No usable VTT "
                           "subtitle stream."_s,
                           unavailable}
            << QStringList{u"download"_s, u"subtitles-manual"_s} << QStringList();
        // The failure of the second pass must not cost the track that the first one fetched.
        QTest::addRow("automatic pass fails")
            << QJsonValue(QJsonObject{{u"files"_s, QJsonArray{enFile}}})
            << QJsonValue(QJsonObject{{u"exitCode"_s, 1}, {u"stderr"_s, u"ERROR: boom\n"_s}})
            << true << enAndDe
            << QStringList{u"Some automatic subtitles could not be downloaded; continuing with "
                           "available tracks.\nERROR: boom"_s}
            << QStringList{u"download"_s, u"subtitles-manual"_s, u"subtitles-automatic"_s}
            << QStringList{u"en"_s};
        // The French file is left out without a warning, because the request did not contain it.
        QTest::addRow("a fetched code nobody asked for")
            << QJsonValue(QJsonObject{
                   {u"files"_s,
                    QJsonArray{enFile, namedFile(u"captions-manual.fr.vtt"_s, vtt(u""_s))}}})
            << QJsonValue() << true << enAndDe.mid(0, 1) << QStringList()
            << QStringList{u"download"_s, u"subtitles-manual"_s} << QStringList{u"en"_s};
        QTest::addRow("subtitles on, no track chosen")
            << QJsonValue() << QJsonValue() << true << SubtitleTrackList()
            << QStringList{u"No subtitle tracks selected or available; the clip will have no "
                           "subtitles."_s}
            << QStringList{u"download"_s} << QStringList();
        // The switch decides, not the list: tracks are given, yet neither a subtitle call nor a
        // warning is expected.
        QTest::addRow("subtitles off")
            << QJsonValue() << QJsonValue() << false << enAndDe << QStringList()
            << QStringList{u"download"_s} << QStringList();
    }
    void subtitleProblems() {
        QFETCH(QJsonValue, manual);
        QFETCH(QJsonValue, automatic);
        QFETCH(bool, include);
        QFETCH(SubtitleTrackList, tracks);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, languages);
        QJsonObject scenario{{u"download"_s, combinedDownload(2)}};
        // Null stands for "not scripted", so the key is left out instead of being stored as null.
        if (!manual.isNull())
            scenario.insert(u"subtitles-manual"_s, manual);
        if (!automatic.isNull())
            scenario.insert(u"subtitles-automatic"_s, automatic);
        m_fake->setScenario(scenario);

        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome =
            run(pipeline, request(0, 2, VideoQuality::p720, include, tracks), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        // The counts are compared first, so the loop below cannot index past the end of the
        // recorded warnings.
        QCOMPARE(recorder.warnings.size(), warnings.size());
        for (qsizetype i = 0; i < warnings.size(); ++i)
            QVERIFY2(recorder.warnings.at(i).startsWith(warnings.at(i)),
                     qPrintable(recorder.warnings.at(i)));
        QCOMPARE(m_fake->callKinds(), kinds);

        // Taken from the finished clip in stream order, so it shows what was really embedded and
        // not just what was fetched.
        QStringList subtitleLanguages;
        for (const test::StreamInfo &stream : test::inspectClip(*outcome.value).streams) {
            if (stream.type == u"subtitle"_s)
                subtitleLanguages << stream.language;
        }
        QCOMPARE(subtitleLanguages, languages);
        verifyNoLeftovers();
    }

    void encodingFailureWithSubtitlesRetriesWithout() {
        // A file in the way of the work file makes ffmpeg ("-n") refuse the first encoding.
        m_fake->setScenario(QJsonObject{
            {u"download"_s, combinedDownload(2)},
            {u"subtitles-manual"_s,
             QJsonObject{
                 {u"files"_s, QJsonArray{namedFile(u"captions-manual.en.vtt"_s,
                                                   vtt(u"00:00:00.500 --> 00:00:01.000\nhi\n"_s)),
                                         namedFile(u"clip.mkv"_s, u"in the way"_s)}}}}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline,
                                 request(0, 2, VideoQuality::p720, true,
                                         {{u"en"_s, u"English"_s, SubtitleKind::manual}}),
                                 recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        // One warning for the retry and none for the missing subtitles.
        QCOMPARE(recorder.warnings.size(), 1);
        QVERIFY(recorder.warnings.at(0).startsWith(
            u"Encoding with subtitles failed; retrying without subtitles.\n"_s));
        QVERIFY(recorder.warnings.at(0).contains(u"already exists"_s));
        // The reports around the warning show the order: the first encoding announces 0 and fails,
        // the warning follows, and the second encoding announces 0 again. Nothing may come between
        // them.
        const qsizetype warning = recorder.events.indexOf(u"warning "_s + recorder.warnings.at(0));
        QCOMPARE(recorder.events.indexOf(u"progress true 0"_s), warning - 1);
        QCOMPARE(recorder.events.indexOf(u"progress true 0"_s, warning), warning + 1);
        // No webvtt stream, so the delivered clip is the one from the retry.
        QCOMPARE(test::inspectClip(*outcome.value).codecs(), (QStringList{u"h264"_s, u"aac"_s}));
        verifyNoLeftovers();
    }

    void encodingFailureWithoutSubtitlesFailsTheRun() {
        QJsonObject download = combinedDownload(2);
        // insert replaces the file list from combinedDownload, adding a clip.mkv that blocks the
        // work file. With no subtitles to drop, there is no second attempt and the run must fail.
        download.insert(u"files"_s, QJsonArray{mediaFile(u"18"_s, u"mp4"_s, true, true, 2),
                                               namedFile(u"clip.mkv"_s, u"in the way"_s)});
        m_fake->setScenario(QJsonObject{{u"download"_s, download}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const ToolFailure &failure) {
            // The label names the step, while the message passes on ffmpeg's own complaint about
            // the existing file.
            QCOMPARE(failure.label(), u"Clip encoding failed"_s);
            QVERIFY2(failure.message().contains(u"already exists"_s),
                     qPrintable(failure.message()));
        }
        QCOMPARE(recorder.warnings, QStringList());
        QCOMPARE(entries(m_out), QStringList());
        verifyNoLeftovers();
    }

    void existingOutputNamesAreNeverTouched() {
        // Both the plain name and the first numbered one are taken, so the clip must become
        // abcdefghijk_0-2_2.mkv and the two files must keep their content.
        writeFile(QDir(m_out).filePath(u"abcdefghijk_0-2.mkv"_s), "first");
        writeFile(QDir(m_out).filePath(u"abcdefghijk_0-2_1.mkv"_s), "second");
        m_fake->setScenario(QJsonObject{{u"download"_s, combinedDownload(2)}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        QCOMPARE(*outcome.value,
                 QDir::toNativeSeparators(QDir(m_out).filePath(u"abcdefghijk_0-2_2.mkv"_s)));
        QCOMPARE(readFile(QDir(m_out).filePath(u"abcdefghijk_0-2.mkv"_s)), QByteArray("first"));
        QCOMPARE(readFile(QDir(m_out).filePath(u"abcdefghijk_0-2_1.mkv"_s)), QByteArray("second"));
        QCOMPARE(test::inspectClip(*outcome.value).codecs(), (QStringList{u"h264"_s, u"aac"_s}));
    }

    // A stop for good (the program closing) and the stop of the one run (the user's Stop) end
    // the run the same way; only the first refuses later runs.
    void stopEndsTheRunCleanly_data() {
        // Five moments for each of the two ways to stop, ten rows in all.
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("forGood");
        for (const bool forGood : {true, false}) {
            const char *how = forGood ? "disposed" : "run stopped";
            QTest::addRow("%s during the download", how) << u"download"_s << forGood;
            QTest::addRow("%s during a subtitle pass", how) << u"subtitles"_s << forGood;
            QTest::addRow("%s when encoding starts", how) << u"encoding"_s << forGood;
            QTest::addRow("%s when encoding ends", how) << u"encoded"_s << forGood;
            // The clip is copied out of the work folder under a hidden partial name first.
            QTest::addRow("%s while the clip is copied out", how) << u"delivery"_s << forGood;
        }
    }
    void stopEndsTheRunCleanly() {
        QFETCH(QString, when);
        QFETCH(bool, forGood);
        QJsonObject download = combinedDownload(3);
        // The fake prints one percentage and then stays running, so the run can only end through
        // the stop.
        if (when == u"download"_s) {
            download.insert(u"stdout"_s, QJsonArray{u"clip-progress: 5%"_s});
            download.insert(u"hang"_s, true);
        }
        QJsonObject scenario{{u"download"_s, download}};
        // The subtitle pass gets stuck in the same way, after the download has finished normally.
        if (when == u"subtitles"_s)
            scenario.insert(u"subtitles-manual"_s, QJsonObject{{u"hang"_s, true}});
        m_fake->setScenario(scenario);

        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        // Set by the first trigger, so that further reports or folder changes do not stop again.
        // It is also checked afterwards to show that the trigger fired.
        bool disposed = false;
        auto stop = [&] {
            if (forGood)
                pipeline.dispose();
            else
                pipeline.stopRuns();
        };
        // The zero timer defers the stop to the event loop, so it does not run inside the
        // pipeline's own callback.
        auto disposeSoon = [&] {
            if (!std::exchange(disposed, true))
                QTimer::singleShot(0, stop);
        };
        // For the download the indeterminate first report is passed over; the stop waits for the
        // 5% line, when the tool is known to be running. "encoded" waits for a fraction of at
        // least 0.9.
        recorder.onProgressHook = [&](bool encoding, std::optional<double> fraction) {
            if ((when == u"download"_s && !encoding && fraction) ||
                (when == u"encoding"_s && encoding) ||
                (when == u"encoded"_s && encoding && fraction && *fraction >= 0.9))
                disposeSoon();
        };
        QTimer poll;
        // Subtitle passes report no progress, so the test watches the fake's list of calls until
        // the pass has started.
        if (when == u"subtitles"_s) {
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (m_fake->callKinds().contains(u"subtitles-manual"_s))
                    disposeSoon();
            });
            poll.start(20);
        }
        QFileSystemWatcher outputFolder;
        if (when == u"delivery"_s) {
            // A watcher needs an existing path, so the folder is made before the run would do it.
            QVERIFY(QDir().mkpath(m_out));
            QVERIFY(outputFolder.addPath(m_out));
            // Stopped at once: the run must not get as far as reporting the clip as saved.
            QObject::connect(&outputFolder, &QFileSystemWatcher::directoryChanged, [&] {
                // entries shows hidden files too, so the partial copy is enough to trigger the
                // stop.
                if (!entries(m_out).isEmpty() && !std::exchange(disposed, true))
                    stop();
            });
        }
        // Subtitles are requested in that row alone; the others go straight from the download to
        // encoding.
        const bool subtitles = when == u"subtitles"_s;
        SubtitleTrackList tracks;
        if (subtitles)
            tracks << SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::manual);
        const auto outcome =
            run(pipeline, request(0, 2, VideoQuality::p720, subtitles, tracks), recorder);
        QVERIFY(disposed);
        QVERIFY(outcome.finished);
        // The same message and type are expected at every moment of stopping, with no trace of the
        // interrupted tool's own error.
        QCOMPARE(failureMessage(outcome), stopped);
        QVERIFY_THROWS_EXCEPTION(StateFailure, std::rethrow_exception(outcome.error));
        // A stop must not be taken for a problem to warn about and work around.
        QCOMPARE(recorder.warnings, QStringList());
        // The hidden partial copy has to be gone as well as the clip.
        QCOMPARE(entries(m_out), QStringList());
        verifyNoLeftovers();

        // Taken before the next run, so the refused one can be shown to have called no tool.
        const int callsBefore = int(m_fake->calls().size());
        Recorder later;
        if (forGood) {
            // A stopped pipeline refuses further runs before touching anything.
            const auto refused = run(pipeline, request(0, 2), later);
            QCOMPARE(failureMessage(refused), stopped);
            QCOMPARE(m_fake->calls().size(), callsBefore);
            QVERIFY(later.events.isEmpty());
        } else {
            // The next run goes on as if nothing had happened.
            m_fake->setScenario(QJsonObject{{u"download"_s, combinedDownload(3)}});
            const auto next = run(pipeline, request(0, 2), later);
            QVERIFY2(!next.error, qPrintable(failureMessage(next)));
            QVERIFY(QFileInfo::exists(*next.value));
            QCOMPARE(later.warnings, QStringList());
        }
    }

    // The copy goes to a hidden partial file; a stop in the middle leaves nothing under the
    // clip's own name, and the run names the partial file for the clean-up.
    void stopDuringTheCopyOut() {
        // 64 MiB: far more buffers than a stop needs to be noticed in.
        const QString workFile = QDir(m_temp).filePath(u"clip.mkv"_s);
        {
            // The block closes the file, so all 64 MiB are written out before the copy begins.
            QFile file(workFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray block(1 << 20, 'x');
            for (int i = 0; i < 64; ++i)
                file.write(block);
        }
        QVERIFY(QDir().mkpath(m_out));
        // deliverClip is called directly with state and run built by hand, so neither a download
        // nor an encoding is needed to reach the copy.
        auto state = std::make_shared<PipelineState>(m_fake->tools(), m_cache);
        auto clipRun = std::make_shared<ClipRun>();
        clipRun->request = request(0, 2);
        // The last part of this path becomes the end of the partial file's name. The folder itself
        // is not needed here.
        clipRun->workFolder = QDir(m_temp).filePath(u"yt-clip-abcd1234"_s);
        // Stopped as soon as the partial file appears.
        QFileSystemWatcher outputFolder({m_out});
        // state is captured by value, so the shared state lives as long as the connection.
        QObject::connect(&outputFolder, &QFileSystemWatcher::directoryChanged,
                         [state] { state->dispose(); });
        const auto outcome = test::runTask(deliverClip(state, clipRun, workFile));
        QCOMPARE(failureMessage(outcome), stopped);
        const QString partial = u".abcdefghijk_0-2.mkv.partial-yt-clip-abcd1234"_s;
        // deliverClip leaves the partial file behind and notes its path in the run's output.
        // Removing it is the job of the full run, which stopEndsTheRunCleanly checks.
        QCOMPARE(entries(m_out), QStringList{partial});
        QCOMPARE(clipRun->output, QDir(m_out).filePath(partial));
        // A smaller file shows that the copy was broken off and had not finished before the stop.
        QVERIFY(QFileInfo(*clipRun->output).size() < QFileInfo(workFile).size());
    }

    // A plain file stands where a parent folder is needed, so creating the output folder fails
    // whatever rights the user has; permission bits would not hold back root.
    void unwritableOutputFolderFailsFirst() {
        writeFile(QDir(m_fake->rootDirectory()).filePath(u"blocker"_s), "a file");
        // Changed before request() copies it into the clip request. init sets it anew for the next
        // test.
        m_out = QDir(m_fake->rootDirectory()).filePath(u"blocker/out"_s);
        m_fake->setScenario(QJsonObject{{u"download"_s, combinedDownload(2)}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const FileSystemFailure &failure) {
            QVERIFY2(failure.message().startsWith(
                         u"Cannot write to the output folder. Use the folder button to choose a "
                         "writable folder and grant access, then create the clip again. "_s),
                     qPrintable(failure.message()));
            QCOMPARE(failure.path(), QDir::toNativeSeparators(m_out));
            QVERIFY(!failure.osError().isEmpty());
        }
        // Not even the indeterminate first report may appear: the folder is tested before any work
        // that would be lost.
        QVERIFY(recorder.events.isEmpty());
        QCOMPARE(m_fake->callKinds(), QStringList());
        verifyNoLeftovers();
    }

    // The encoded clip is looked at before it is saved; what differs from the request is said,
    // and the clip is saved all the same.
    void clipIsCheckedBeforeSaving_data() {
        // The request is for seconds 0 to 3 in every row. A source of 2.6 seconds passes the end
        // check but gives a clip about 0.4 short, which the check before saving must mention.
        QTest::addColumn<double>("sourceLength");
        QTest::addColumn<bool>("probeFails");
        QTest::addColumn<QString>("warning"); // a pattern for the one warning, or none
        QTest::addRow("as asked") << 3.0 << false << QString();
        QTest::addRow("source ends within the end check's slack")
            << 2.6 << false << u"^The clip is 2\\.[5-7] s long instead of the 3 s asked for\\.$"_s;
        QTest::addRow("the check cannot run")
            << 3.0 << true
            << u"^Could not check the clip before saving it: ToolFailure: no luck \\(command: "
               "Unable to inspect the clip\\)$"_s;
    }
    void clipIsCheckedBeforeSaving() {
        QFETCH(double, sourceLength);
        QFETCH(bool, probeFails);
        QFETCH(QString, warning);
        // ffprobe is swapped for a shell script that looks at its arguments. The query for
        // codec_name,avg_frame_rate fails with "no luck"; others are handed to the real ffprobe
        // with their arguments unchanged.
        if (probeFails) {
            // ffprobe as usual for the source, failing only for the check of the clip.
            const QString ffprobe = QDir(m_fake->toolsDirectory()).filePath(u"ffprobe.exe"_s);
            // Removed first, because writing through a link would overwrite the file it points to.
            QVERIFY(QFile::remove(ffprobe));
            writeFile(ffprobe, "#!/bin/sh\n"
                               "case \"$*\" in *codec_name,avg_frame_rate*) echo 'no luck' >&2; "
                               "exit 3;; esac\n"
                               "exec " +
                                   QFile::encodeName(QStandardPaths::findExecutable(u"ffprobe"_s)) +
                                   " \"$@\"\n");
            // A newly written file has no execute permission, and without it the script could not
            // be started at all.
            QVERIFY(QFile::setPermissions(ffprobe,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        m_fake->setScenario(QJsonObject{{u"download"_s, combinedDownload(sourceLength)}});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 3), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        if (warning.isEmpty()) {
            QCOMPARE(recorder.warnings, QStringList());
        } else {
            QCOMPARE(recorder.warnings.size(), 1);
            // The patterns are anchored at both ends, so the whole warning is compared.
            QVERIFY2(QRegularExpression(warning).match(recorder.warnings.at(0)).hasMatch(),
                     qPrintable(recorder.warnings.at(0)));
        }
        const test::ClipInfo clip = test::inspectClip(*outcome.value);
        QCOMPARE(clip.codecs(), (QStringList{u"h264"_s, u"aac"_s}));
        // The clip cannot outlast its source: 2.6 seconds for the short one and 3 for the others.
        QVERIFY(qAbs(clip.duration - std::min(sourceLength, 3.0)) <= 0.1);
        verifyNoLeftovers();
    }

    // Another process is storing the same video and quality: this run neither reads nor
    // replaces its half-written entry, and makes the clip from its own download.
    void entryHeldByAnotherProcessIsLeftAlone() {
        const QString entry = cacheEntry();
        // No "complete" marker is written, as for an entry whose download is still being stored.
        writeFile(QDir(entry).filePath(u"source.18.mp4"_s), "half written");
        test::EntryHolder other;
        // Must be held before the run starts and until the entry has been compared, so the run
        // meets the lock both when it looks for a source and when it would store one.
        QVERIFY(other.hold(m_cache, u"abcdefghijk-p720"_s));
        m_fake->setScenario(QJsonObject{{u"download"_s, combinedDownload(3)}});

        ClipPipeline pipeline(m_fake->tools(), m_cache);
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        // Being locked out of the entry is ordinary and must not be reported to the user.
        QCOMPARE(recorder.warnings, QStringList());
        QCOMPARE(m_fake->callKinds(), QStringList{u"download"_s});
        QCOMPARE(test::inspectClip(*outcome.value).codecs(), (QStringList{u"h264"_s, u"aac"_s}));
        // No marker and no new file: the run's own download was not stored here.
        QCOMPARE(entries(entry), QStringList{u"source.18.mp4"_s});
        QCOMPARE(readFile(QDir(entry).filePath(u"source.18.mp4"_s)), QByteArray("half written"));
        QVERIFY(other.release());
        verifyNoLeftovers();
    }

    // A reused source stays held while ffmpeg reads it and is let go once the clip is cut.
    void reusedSourceIsHeldWhileEncoding() {
        const QString entry = cacheEntry();
        QVERIFY(QDir().mkpath(entry));
        QVERIFY(test::makeMedia(QDir(entry).filePath(u"source.18.mp4"_s), {.duration = 3}));
        // The marker is new, so the entry counts as fresh. No scenario is set, as no download is
        // expected.
        writeFile(QDir(entry).filePath(u"complete"_s), {});
        ClipPipeline pipeline(m_fake->tools(), m_cache);
        // A second view of the same cache folder, used to try the lock from outside the pipeline.
        const SourceCache cache(m_cache);
        Recorder recorder;
        QList<bool> heldWhileEncoding;
        recorder.onProgressHook = [&](bool encoding, std::optional<double>) {
            // A failed attempt means that the run holds the entry, so the list should contain
            // nothing but true.
            if (encoding)
                heldWhileEncoding << !cache.tryLock(u"abcdefghijk-p720"_s);
        };
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        QCOMPARE(m_fake->callKinds(), QStringList());
        // At least two encoding reports, so the lock was seen at the start and again later and not
        // at a single moment.
        QVERIFY(heldWhileEncoding.size() >= 2);
        QVERIFY(!heldWhileEncoding.contains(false));
        // Taking the entry afterwards shows that the run has released it.
        test::EntryHolder other;
        QVERIFY(other.hold(m_cache, u"abcdefghijk-p720"_s));
        QVERIFY(other.release());
    }

    // The cache path leads through a plain file, so it can be neither read nor created. The clip
    // is still made from the temporary download.
    void unwritableCacheStillMakesTheClip() {
        writeFile(QDir(m_fake->rootDirectory()).filePath(u"blocker"_s), "a file");
        m_fake->setScenario(QJsonObject{{u"download"_s, combinedDownload(2)}});
        ClipPipeline pipeline(m_fake->tools(),
                              QDir(m_fake->rootDirectory()).filePath(u"blocker/cache"_s));
        Recorder recorder;
        const auto outcome = run(pipeline, request(0, 2), recorder);
        QVERIFY2(!outcome.error, qPrintable(failureMessage(outcome)));
        // One warning for each use of the cache: the search before the download, then the attempt
        // to keep the source after it.
        QCOMPARE(recorder.warnings.size(), 2);
        QVERIFY2(recorder.warnings.at(0).startsWith(
                     u"Source cache unavailable or unusable; downloading again. "_s),
                 qPrintable(recorder.warnings.at(0)));
        QVERIFY2(recorder.warnings.at(1).startsWith(
                     u"Could not retain the source in cache; continuing with temporary media. "_s),
                 qPrintable(recorder.warnings.at(1)));
        QVERIFY(recorder.warnings.at(1).contains(u"Creation failed"_s));
        QCOMPARE(test::inspectClip(*outcome.value).codecs(), (QStringList{u"h264"_s, u"aac"_s}));
        verifyNoLeftovers();
    }
};

} // namespace tessaro

// Sets up a QCoreApplication without a GUI, which gives the timers and folder watchers their event
// loop. The moc file has to be included because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tessaro::TestClipPipeline)
#include "test_clip_pipeline.moc"
