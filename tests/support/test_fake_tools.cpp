/*
 * Runs the fake tools as real child processes and checks that they behave as the tests relying on
 * them expect. A scenario set on FakeTools decides what the next yt-dlp calls print, write and
 * return; runTool makes the call, and the recorded argument vectors and kinds are read back
 * afterwards. Media written by the fake or by makeMedia is inspected with ffprobe, so the streams
 * inside count and not just the file name. Each test builds its own folder, so scenarios and
 * recorded calls do not carry over.
 */
#include "fake_tools.h"
#include "test_support.h"

#include "services/tools/tool_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro::test {

namespace {

// Runs a tool to its end through ToolProcess and turns the outcome back into a plain result or an
// exception. Pass `lines` to collect the output line by line as well. A non-zero exit code comes
// back in the result, which lets the tests compare it.
ToolResult runTool(const QString &program, const QStringList &arguments,
                   QStringList *lines = nullptr) {
    ToolProcess runner;
    ToolProcess::LineCallback onLine;
    // Without a list the callback stays empty, and the runner is handed an empty std::function.
    if (lines)
        onLine = [lines](const QString &line) { lines->append(line); };
    auto outcome = runTask(runner.run(program, arguments, onLine));
    // Comes before the value check: a failed task has no value either, and its own exception says
    // more than the general message below.
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    // Guards the dereference below, since an empty optional must not be read.
    if (!outcome.value)
        throw std::runtime_error("the tool did not finish in time");
    return *outcome.value;
}

// codec_type of every stream and the duration, as ffprobe reports them.
QJsonObject probe(const QString &path) {
    // Started by name, so this is the ffprobe found on the PATH and not the one in the fake
    // folder. If it fails or prints no JSON, the result is an empty object and the callers'
    // comparisons of streams fail.
    QProcess ffprobe;
    ffprobe.start(u"ffprobe"_s,
                  {u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_type:format=duration"_s,
                   u"-of"_s, u"json"_s, path});
    // The output is read in one piece after the process has ended, so the JSON is complete.
    ffprobe.waitForFinished();
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

// Keeps the order in which ffprobe lists the streams; callers compare whole lists, so video before
// audio matters.
QStringList streamTypes(const QJsonObject &probed) {
    QStringList types;
    for (const QJsonValue &stream : probed.value(u"streams"_s).toArray())
        types.append(stream.toObject().value(u"codec_type"_s).toString());
    return types;
}

QJsonArray toJson(const QStringList &list) {
    return QJsonArray::fromStringList(list);
}

} // namespace

class TestFakeTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolsFolder() {
        FakeTools fake;
        QVERIFY(fake.isValid());
        const BundledTools tools = fake.tools();
        // Checks that every tool name resolves to a file that can be run, naming the one that does
        // not.
        for (const QString &name : {u"yt-dlp"_s, u"ffmpeg"_s, u"ffprobe"_s, u"deno"_s})
            QVERIFY2(QFileInfo(tools.executable(name)).isExecutable(), qPrintable(name));
        // Being executable is not enough: the entry must also start and answer as the real
        // ffprobe.
        const ToolResult version = runTool(tools.executable(u"ffprobe"_s), {u"-version"_s});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.stdoutText.startsWith(u"ffprobe version"_s));
    }

    // A download as the pipeline asks for it: a "%" in the folder is passed doubled, each format
    // lands in its own file named from the template, progress lines come out on stdout.
    void downloadWritesMediaFromTheTemplate() {
        FakeTools fake;
        // The per cent sign in the folder name is the point of this test, because yt-dlp's output
        // templates use the same sign to start a field.
        const QString work = fake.rootDirectory() + u"/work 100%"_s;
        QVERIFY(QDir().mkpath(work));
        // The key is the call kind the actions apply to. Under "files", "fields" fills the
        // placeholders of the output template and "media" describes the content: format 137 with
        // ending mp4 has video only, 140 with m4a has audio only.
        fake.setScenario(QJsonObject{
            {u"download"_s,
             QJsonObject{
                 {u"stdout"_s, toJson({u"clip-progress: 42.5%"_s, u"clip-progress:100%"_s})},
                 {u"stderr"_s, u"WARNING: slow\n"_s},
                 {u"files"_s, QJsonArray{
                                  QJsonObject{{u"fields"_s, QJsonObject{{u"format_id"_s, u"137"_s},
                                                                        {u"ext"_s, u"mp4"_s}}},
                                              {u"media"_s, QJsonObject{{u"video"_s, true},
                                                                       {u"audio"_s, false},
                                                                       {u"duration"_s, 1}}}},
                                  QJsonObject{{u"fields"_s, QJsonObject{{u"format_id"_s, u"140"_s},
                                                                        {u"ext"_s, u"m4a"_s}}},
                                              {u"media"_s, QJsonObject{{u"video"_s, false},
                                                                       {u"audio"_s, true},
                                                                       {u"duration"_s, 1}}}},
                              }}}}});
        // Only the folder part is doubled, giving "/work 100%%/source.%(format_id)s.%(ext)s".
        // Doubling the whole template would turn its fields into plain text. The "--" ends the
        // options, so what follows is read as the address.
        const QStringList arguments =
            fake.tools().ytDlpArguments()
            << u"--output"_s
            << QString(work).replace(u'%', u"%%"_s) + u"/source.%(format_id)s.%(ext)s"_s << u"--"_s
            << u"https://www.youtube.com/watch?v=aaaaaaaaaaa"_s;
        QStringList lines;
        const ToolResult result = runTool(fake.tools().executable(u"yt-dlp"_s), arguments, &lines);
        QCOMPARE(result.exitCode, 0);
        // Only stdout reaches the line callback, with line ends removed; stderr is kept apart and
        // unchanged, as the next check shows.
        QCOMPARE(lines, QStringList({u"clip-progress: 42.5%"_s, u"clip-progress:100%"_s}));
        QCOMPARE(result.stderrText, u"WARNING: slow\n"_s);
        // Sorted by name so that the comparison does not depend on the order of the directory. The
        // doubled sign has become a single one again, or the files would not be in this folder.
        QCOMPARE(QDir(work).entryList(QDir::Files, QDir::Name),
                 QStringList({u"source.137.mp4"_s, u"source.140.m4a"_s}));
        QCOMPARE(streamTypes(probe(work + u"/source.137.mp4"_s)), QStringList{u"video"_s});
        QCOMPARE(streamTypes(probe(work + u"/source.140.m4a"_s)), QStringList{u"audio"_s});
        // The whole vector is recorded, including what ytDlpArguments() put in front.
        QCOMPARE(fake.calls(), QList<QStringList>{arguments});
        QCOMPARE(fake.callKinds(), QStringList{u"download"_s});
    }

    // Shows how a call's kind follows from its flags, and how a kind may have either one action or
    // a list of them. A list is used up one entry per call and its last entry then repeats.
    void kindsAndActionLists() {
        FakeTools fake;
        const QString work = fake.rootDirectory();
        fake.setScenario(QJsonObject{
            {u"subtitles-manual"_s,
             QJsonArray{
                 QJsonObject{{u"exitCode"_s, 1}},
                 QJsonObject{{u"exitCode"_s, 2},
                             {u"files"_s, QJsonArray{QJsonObject{
                                              {u"fields"_s, QJsonObject{{u"ext"_s, u"en.vtt"_s}}},
                                              {u"text"_s, u"WEBVTT\n"_s}}}}}}},
            {u"metadata"_s,
             QJsonObject{{u"files"_s,
                          QJsonArray{QJsonObject{{u"name"_s, u"metadata.info.json"_s},
                                                 {u"fixture"_s, u"tests/support/README.md"_s}},
                                     QJsonObject{{u"name"_s, u"zeros.bin"_s}, {u"bytes"_s, 5}}}}}},
        });
        const QString yt = fake.tools().executable(u"yt-dlp"_s);
        const QString subtitles = work + u"/captions-manual.%(ext)s"_s;
        // Manual subtitles are on and automatic ones explicitly off; the later call swaps the two
        // flags and is counted as "subtitles-automatic".
        const QStringList manual{u"--write-subs"_s, u"--no-write-auto-subs"_s,
                                 u"--output"_s,     subtitles,
                                 u"--"_s,           u"u"_s};
        QCOMPARE(runTool(yt, manual).exitCode, 1);
        QCOMPARE(runTool(yt, manual).exitCode, 2);
        // The list holds only two actions, so the third call gets the second one again: exit codes
        // 1, 2, 2.
        QCOMPARE(runTool(yt, manual).exitCode, 2);
        // The template ends in ".%(ext)s" and the field is "en.vtt", so the language becomes part
        // of the ending. The file is there although the call that wrote it returned 2.
        QFile vtt(work + u"/captions-manual.en.vtt"_s);
        QVERIFY(vtt.open(QIODevice::ReadOnly));
        QCOMPARE(vtt.readAll(), QByteArray("WEBVTT\n"));

        // The scenario has no entry for this kind; such a call simply succeeds.
        QCOMPARE(
            runTool(yt, {u"--no-write-subs"_s, u"--write-auto-subs"_s, u"--"_s, u"u"_s}).exitCode,
            0);
        // Here "name" sets the file name directly instead of filling the template, while the
        // folder still comes from --output.
        QCOMPARE(runTool(yt, {u"--skip-download"_s, u"--write-info-json"_s, u"--no-write-subs"_s,
                              u"--output"_s, work + u"/metadata.%(ext)s"_s, u"--"_s, u"u"_s})
                     .exitCode,
                 0);
        QFile copied(work + u"/metadata.info.json"_s);
        // The fixture path in the scenario is relative to the source folder, so TESSARO_SOURCE_DIR
        // must be set for this test.
        QFile original(QString::fromLocal8Bit(qgetenv("TESSARO_SOURCE_DIR")) +
                       u"/tests/support/README.md"_s);
        QVERIFY(copied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), original.readAll());
        QCOMPARE(QFileInfo(work + u"/zeros.bin"_s).size(), 5);
        QCOMPARE(fake.callKinds(),
                 QStringList({u"subtitles-manual"_s, u"subtitles-manual"_s, u"subtitles-manual"_s,
                              u"subtitles-automatic"_s, u"metadata"_s}));
    }

    // Each row pairs a file ending with the streams asked for, since the ending alone picks the
    // container.
    void makeMediaFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QStringList>("streams");
        QTest::addRow("both in mkv")
            << u"a.mkv"_s << true << true << QStringList{u"video"_s, u"audio"_s};
        QTest::addRow("video-only mp4") << u"v.mp4"_s << true << false << QStringList{u"video"_s};
        QTest::addRow("audio-only m4a") << u"a.m4a"_s << false << true << QStringList{u"audio"_s};
        QTest::addRow("webm") << u"w.webm"_s << true << true << QStringList{u"video"_s, u"audio"_s};
    }
    void makeMediaFiles() {
        QFETCH(QString, name);
        QFETCH(bool, video);
        QFETCH(bool, audio);
        QFETCH(QStringList, streams);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // 1.5 seconds differs from the default of 2, so a duration that was ignored would be
        // noticed.
        QVERIFY(makeMedia(path, MediaSpec{.video = video, .audio = audio, .duration = 1.5}));
        const QJsonObject probed = probe(path);
        QCOMPARE(streamTypes(probed), streams);
        // ffprobe writes the duration as a JSON string; reading it directly as a number would give
        // 0.
        const double duration =
            probed.value(u"format"_s).toObject().value(u"duration"_s).toString().toDouble();
        // Some slack is needed because media ends on whole frames: 1.5 seconds at 25 frames per
        // second is 37.5 frames.
        QVERIFY2(qAbs(duration - 1.5) < 0.1, qPrintable(QString::number(duration)));
    }
};

} // namespace tessaro::test

QTEST_GUILESS_MAIN(tessaro::test::TestFakeTools)
#include "test_fake_tools.moc"
