// tessaro-clip run as a user runs it: a copy of the built executable beside a tools folder with
// the fake yt-dlp and the real ffmpeg/ffprobe, with its own cache, configuration and temporary
// folders.
#include "fake_tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// JSON written with single quotes, which read better in a C++ string.
QByteArray quoted(const char *json) {
    // Replaces each single quote, so the JSON passed in cannot have an apostrophe in its text.
    return QByteArray(json).replace('\'', '"');
}

// Has the eleven characters of a YouTube ID, with an underscore and a hyphen among them; the
// expected clip names contain it unchanged.
const QString videoId = u"aBc123_-XyZ"_s;
const QString watchUrl = u"https://www.youtube.com/watch?v="_s + videoId;

// What one finished run left behind. The exit code is -1 when the program did not end by itself,
// which keeps a crash or a kill apart from its own codes 0, 1, 2 and 130.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// One file for the fake yt-dlp to produce: the format ID and extension it goes by, the streams it
// has and its length in seconds.
QJsonObject mediaFile(const QString &formatId, const QString &ext, bool video, bool audio,
                      double duration) {
    return QJsonObject{
        {u"fields"_s, QJsonObject{{u"format_id"_s, formatId}, {u"ext"_s, ext}}},
        {u"media"_s,
         QJsonObject{{u"video"_s, video}, {u"audio"_s, audio}, {u"duration"_s, duration}}}};
}

// A download of separate video and audio formats, as yt-dlp makes them.
QJsonObject download(double duration = 4) {
    // The default of 4 seconds covers the ranges of the tests that use it, which end at 2 or 3
    // seconds. Tests that need a short or a long source pass their own length.
    return QJsonObject{
        {u"files"_s, QJsonArray{mediaFile(u"137"_s, u"mp4"_s, true, false, duration),
                                mediaFile(u"140"_s, u"m4a"_s, false, true, duration)}}};
}

// A track is a list of formats, here with VTT alone. The host is under `.invalid`, a domain
// reserved never to resolve, so a real request for it could not succeed.
QJsonArray vttFormat(const QString &code, const QString &name) {
    return QJsonArray{
        QJsonObject{{u"ext"_s, u"vtt"_s},
                    {u"url"_s, u"https://example.invalid/api/timedtext?lang="_s + code},
                    {u"name"_s, name}}};
}

// Metadata offering manual English and German, and automatic English.
QJsonObject metadata() {
    // This object is yt-dlp's info file. It goes into the scenario as text, so it is serialised
    // first and then placed as a string inside a second JSON object.
    const QJsonObject info{
        {u"id"_s, videoId},
        {u"subtitles"_s, QJsonObject{{u"de"_s, vttFormat(u"de"_s, u"German"_s)},
                                     {u"en"_s, vttFormat(u"en"_s, u"English"_s)}}},
        {u"automatic_captions"_s, QJsonObject{{u"en"_s, vttFormat(u"en"_s, u"English"_s)}}}};
    return QJsonObject{
        {u"files"_s,
         QJsonArray{QJsonObject{
             {u"name"_s, u"metadata.info.json"_s},
             {u"text"_s, QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))}}}}};
}

// Neither subtitle key is present at all, which is not the same as a code that is missing from an
// offer.
QJsonObject metadataWithoutSubtitles() {
    return QJsonObject{{u"files"_s, QJsonArray{QJsonObject{{u"name"_s, u"metadata.info.json"_s},
                                                           {u"text"_s, u"{\"id\": \"x\"}"_s}}}}};
}

// The one cue runs from second 1 to second 2, inside the range of 1 to 3 that the subtitle test
// clips.
QJsonObject englishSubtitles() {
    return QJsonObject{
        {u"files"_s, QJsonArray{QJsonObject{
                         {u"fields"_s, QJsonObject{{u"ext"_s, u"en.vtt"_s}}},
                         {u"text"_s, u"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHello\n"_s}}}}};
}

} // namespace

// Each test sets a scenario for the fake yt-dlp, starts the program as a process of its own and
// judges it from outside: exit code, the two output streams, the calls that reached yt-dlp, and
// the files and processes left over. init() builds a fresh sandbox before each row, so cache,
// settings and call list start empty. Within one row they persist, and tests with two runs rely on
// that. m_environment is the exception: it outlives a row unless the test clears it.
class TestTessaroClip : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeTools> m_fake;
    // Holds the cache, configuration, temporary files and, by the tests' choice, the output. It is
    // apart from the folder of m_fake, which holds the program and its tools, so processes can be
    // counted by either path.
    std::unique_ptr<QTemporaryDir> m_home;
    // The copy that init() makes, not the built executable.
    QString m_program;
    // Set in the environment of the next runs besides the home folders.
    QHash<QString, QString> m_environment;

    [[nodiscard]] QString home(const QString &path = {}) const {
        return path.isEmpty() ? m_home->path() : m_home->filePath(path);
    }

    // Starts from the environment of the test, so that PATH still finds the system's programs and
    // variables set with qputenv() reach the run, then moves the user's folders into the sandbox.
    [[nodiscard]] QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home());
        env.insert(u"XDG_CACHE_HOME"_s, home(u"cache"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, home(u"config"_s));
        env.insert(u"TMPDIR"_s, home(u"tmp"_s));
        env.remove(u"USERPROFILE"_s);
        // Comes last, so that a test's own value wins over the system's and over the folders set
        // above.
        for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }

    // Starts the copied program in the sandbox and returns once it runs. QVERIFY2 leaves only this
    // helper when the start fails: the failure is recorded, but the calling test goes on.
    void start(QProcess &process, const QStringList &arguments) const {
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(home());
        process.start(m_program, arguments);
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    }

    // Runs the program to its end and collects what it printed. A run that takes over two minutes
    // is killed and reported with exit code -1, so a hang becomes a failed comparison.
    [[nodiscard]] Run run(const QStringList &arguments) const {
        QProcess process;
        start(process, arguments);
        if (!process.waitForFinished(120000))
            process.kill();
        // After a kill this waits for the process to be gone, so that its exit status can be read.
        // If it had finished already, the call returns at once.
        process.waitForFinished();
        return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                   QString::fromLocal8Bit(process.readAllStandardOutput()),
                   QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // Work folders of runs and listings that were not cleaned up.
    [[nodiscard]] QStringList leftoverWorkFolders() const {
        // Files count as well as folders, so a lock left beside its work folder is found too.
        return QDir(home(u"tmp"_s))
            .entryList({u"yt-clip-*"_s, u"tessaro-catalog-*"_s}, QDir::AllEntries | QDir::Hidden);
    }

    // Processes whose command line names `path` (and `also`): tools still working in the sandbox.
    [[nodiscard]] static int processesUsing(const QString &path, const QByteArray &also = {}) {
        // Searches the command lines under /proc for the path as a plain substring. An empty
        // `also` is contained in any line and so does not narrow the search.
        int count = 0;
        for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
            QFile cmdline(u"/proc/"_s + pid + u"/cmdline"_s);
            // Entries of /proc that are not processes have no such file, and a process can end
            // between the listing and the opening; both are passed over.
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = cmdline.readAll();
            if (line.contains(path.toUtf8()) && line.contains(also))
                ++count;
        }
        return count;
    }

    // Hidden files are not listed without QDir::Hidden, so a partial clip never counts as a clip
    // here. A folder that does not exist gives an empty list.
    [[nodiscard]] static QStringList clipsIn(const QString &folder) {
        return QDir(folder).entryList({u"*.mkv"_s}, QDir::Files, QDir::Name);
    }

    // Counts over all runs of the current row. A number that stays the same after another run
    // shows that its source came from the cache.
    [[nodiscard]] int downloads() const { return int(m_fake->callKinds().count(u"download"_s)); }

    // Codec names of the clip's streams, and its duration in seconds.
    static std::pair<QStringList, double> probe(const QString &path) {
        // Uses the ffprobe found through PATH, not the one in the tools folder, so the check does
        // not depend on what a test did to that folder. If nothing can be read, the result is no
        // codecs and a duration of 0.
        QProcess ffprobe;
        ffprobe.start(u"ffprobe"_s,
                      {u"-v"_s, u"error"_s, u"-show_entries"_s,
                       u"stream=codec_name:format=duration"_s, u"-of"_s, u"json"_s, path});
        ffprobe.waitForFinished();
        const QJsonObject info = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
        QStringList codecs;
        for (const QJsonValue &stream : info.value(u"streams"_s).toArray())
            codecs.append(stream.toObject().value(u"codec_name"_s).toString());
        // ffprobe writes the duration as a JSON string, hence the detour through toString().
        return {codecs,
                info.value(u"format"_s).toObject().value(u"duration"_s).toString().toDouble()};
    }

    // The real ffmpeg, reading the source at its own pace, so that an encoding lasts as long as
    // its clip.
    void useRealTimeFfmpeg() const {
        // Puts a shell script in the place of the ffmpeg in the tools folder. It has to be called
        // after init() and before the run it should slow down.
        const QString ffmpeg = m_fake->toolsDirectory() + u"/ffmpeg.exe"_s;
        // Removed rather than overwritten: if the entry is a link, writing to it would change the
        // file it points to.
        QVERIFY(QFile::remove(ffmpeg));
        {
            // The inner block closes the script before it is used; Linux refuses to execute a file
            // that is still open for writing.
            QFile wrapper(ffmpeg);
            QVERIFY(wrapper.open(QIODevice::WriteOnly));
            // `exec` turns the shell into ffmpeg instead of leaving a second process beside it,
            // which the process counts would see. `-re` stands before the program's own arguments
            // and so applies to the first input.
            wrapper.write("#!/bin/sh\nexec " +
                          QStandardPaths::findExecutable(u"ffmpeg"_s).toUtf8() + " -re \"$@\"\n");
        }
        // A newly written file has no execute permission, so it is added here.
        QVERIFY(
            QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Hidden files in `folder`: partial clips.
    [[nodiscard]] static QStringList hiddenIn(const QString &folder) {
        return QDir(folder).entryList({u".*"_s}, QDir::Files | QDir::Hidden, QDir::Name);
    }

private Q_SLOTS:
    // Qt Test calls this before each row of each test. If a check in here fails, the row itself is
    // not run.
    void init() {
        m_fake = std::make_unique<test::FakeTools>();
        QVERIFY(m_fake->isValid());
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // TMPDIR points to this folder, which therefore has to exist. The cache and configuration
        // folders are left for the program or the test to create.
        QVERIFY(QDir(home()).mkpath(u"tmp"_s));

        // BundledTools looks beside the canonical executable, so the program is a real copy;
        // it finds libapp.so beside itself through its $ORIGIN run path.
        const QString built = qEnvironmentVariable("TESSARO_BINARY_DIR") + u"/bin"_s;
        const QString root = m_fake->rootDirectory();
        m_program = root + u"/tessaro-clip"_s;
        QVERIFY(QFile::copy(built + u"/tessaro-clip"_s, m_program));
        // A link is enough for the library, since it is the place of the executable that decides
        // where the tools are looked for.
        QVERIFY(QFile::link(built + u"/libapp.so"_s, root + u"/libapp.so"_s));
    }

    // Runs after a failed row as well. Dropping the QTemporaryDir deletes its folder, so nothing
    // of one row reaches the next.
    void cleanup() {
        m_fake.reset();
        m_home.reset();
    }

    // --get-tools counts a yt-dlp that answers its version but refuses the options every call
    // starts with (an old release, as Debian 12 has) as not working, as the window does, and sets
    // out to replace it; here its release server cannot be reached.
    void getToolsDoesNotTakeAnOldYtDlpForAWorkingOne() {
        QFile old(m_fake->toolsDirectory() + u"/yt-dlp.exe"_s);
        QVERIFY(old.remove());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("#!/bin/sh\nfor a; do [ \"$a\" = --no-plugin-dirs ] && { echo 'yt-dlp: error: "
                  "no such option: --no-plugin-dirs' >&2; exit 2; }; done\necho 2023.03.04\n");
        // Writes out the buffered script and ends the write access, without which the script could
        // not be executed.
        old.close();
        QVERIFY(old.setPermissions(old.permissions() | QFile::ExeOwner));
        // Set in the test's own environment, which environment() copies into the run. It is unset
        // right after the run, before any check can leave the function, so later tests do not
        // inherit it.
        qputenv("TESSARO_TOOLS_MIRROR", "http://127.0.0.1:9/");
        const Run result = run({u"--get-tools"_s});
        qunsetenv("TESSARO_TOOLS_MIRROR");
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.contains(u"error: yt-dlp could not be downloaded"_s),
                 qPrintable(result.err));
    }

    // An output folder on a full file system: the clip fails, nothing is left, and the message
    // carries the system's reason. The folder is a tiny tmpfs mounted in a mount namespace of
    // the run's own (as an unprivileged user may), so nothing outside the test sees it.
    void aFullOutputFolderSaysWhy() {
        // Tries the namespace on a command that does nothing. A result other than 0 also covers a
        // system where unshare cannot be started.
        if (QProcess::execute(u"unshare"_s, {u"-rm"_s, u"true"_s}) != 0)
            QSKIP("unshare cannot make a mount namespace here");
        m_fake->setScenario({{u"download"_s, download()}});
        const QString out = home(u"full"_s);
        // A mount needs an existing folder to be mounted on.
        QVERIFY(QDir().mkpath(out));
        QProcess process;
        // Set by hand because start() would launch the program directly, and here unshare comes
        // first. The inner shell gets the output folder as $1, mounts the tmpfs there, drops that
        // argument with `shift` and becomes the program through `exec`, so the exit code seen
        // below is the program's own.
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(home());
        // 16 KiB: room for the folder check, not for the clip.
        process.start(u"unshare"_s,
                      {u"-rm"_s, u"sh"_s, u"-c"_s,
                       u"mount -t tmpfs -o size=16k tmpfs \"$1\" && shift && exec \"$@\""_s,
                       u"sh"_s, out, m_program, u"-s"_s, u"0"_s, u"-e"_s, u"3"_s, u"-o"_s, out,
                       watchUrl});
        QVERIFY(process.waitForFinished(120000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(u"No space left on device"_s), qPrintable(err));
        // The tmpfs is gone along with its namespace, so it is the work folders, which lie outside
        // it, that can still be checked.
        QCOMPARE(leftoverWorkFolders(), QStringList());
    }

    void savesTheClipAndPrintsItsPath() {
        // The title has a dash and a character outside ASCII, so the progress lines also show that
        // its encoding survives the way from yt-dlp to standard error.
        QJsonObject titled = download();
        titled.insert(u"title"_s, u"Ein Lied — 歌"_s);
        m_fake->setScenario({{u"download"_s, titled},
                             {u"metadata"_s, metadata()},
                             {u"subtitles-manual"_s, englishSubtitles()}});
        const QString out = home(u"out"_s);
        const Run result =
            run({u"-s"_s, u"1"_s, u"-e"_s, u"3"_s, u"-o"_s, out, u"--subs"_s, u"en"_s, watchUrl});

        QCOMPARE(result.exitCode, 0);
        // The name is made of the video ID and the start and end in seconds: 1 and 3 give `_1-3`.
        const QString clip = out + u'/' + videoId + u"_1-3.mkv"_s;
        // Standard output holds the path and a newline and nothing else, so a script can use it as
        // it is. Progress goes to standard error.
        QCOMPARE(result.out, clip + u'\n');
        const auto [codecs, duration] = probe(clip);
        // The third stream is the proof that the subtitles were embedded and not just downloaded.
        QCOMPARE(codecs, (QStringList{u"h264"_s, u"aac"_s, u"webvtt"_s}));
        // From 1 to 3 is 2 seconds. The margin allows for frames and audio packets that do not end
        // exactly at the cut.
        QVERIFY2(qAbs(duration - 2.0) < 0.3, qPrintable(QString::number(duration)));
        // Not a terminal: a line per status change, ending with the outcome.
        const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(u"Downloading"_s), qPrintable(result.err));
        // The title once the download has named it.
        QVERIFY2(lines.contains(u"Cutting 0%  Ein Lied — 歌"_s), qPrintable(result.err));
        QCOMPARE(lines.last(), u"Completed 100%  Ein Lied — 歌"_s);
        // A carriage return is what redraws a line in place, which would garble a log or a pipe.
        QVERIFY(!result.err.contains(u'\r'));
        QCOMPARE(leftoverWorkFolders(), QStringList());
    }

    // The same cache and remembered folder as the desktop program; the folder is only read.
    void secondRunReusesTheSourceInTheRememberedFolder() {
        // The space in the folder's name checks that the setting is read and used whole.
        const QString remembered = home(u"remembered clips"_s);
        const QString settings = home(u"config/Morvane/Tessaro.conf"_s);
        // Only the folder of the settings file is created. The output folder itself does not exist
        // yet, so the program has to make it.
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\noutputFolder=" + remembered.toUtf8() + "\n");
        }
        m_fake->setScenario({{u"download"_s, download()}});
        // Without -o the folder comes from the settings, and without -s the clip starts at 0,
        // hence `_0-2` in the names below.
        const QStringList arguments{u"-e"_s, u"2"_s, u"-q"_s, u"720"_s, watchUrl};

        const Run first = run(arguments);
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.out, remembered + u'/' + videoId + u"_0-2.mkv\n"_s);
        QCOMPARE(downloads(), 1);

        const Run second = run(arguments);
        QCOMPARE(second.exitCode, 0);
        // The same request gives the same name, which is taken now. The new clip gets `_1` and the
        // first one stays.
        QCOMPARE(second.out, remembered + u'/' + videoId + u"_0-2_1.mkv\n"_s);
        // Still one download after two runs: the second clip was cut from the cached source.
        QCOMPARE(downloads(), 1);
        QCOMPARE(clipsIn(remembered).size(), 2);

        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares the whole file, so a rewritten or an added setting would show as well.
        QCOMPARE(file.readAll(), "[General]\noutputFolder=" + remembered.toUtf8() + "\n");
    }

    // Refused before any tool runs, with the form's messages in the form's order.
    void refusesWithTheFormsMessages_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString out = u"-o"_s;
        // The video ID is valid here, so it is the host alone that is refused.
        QTest::addRow("another site")
            << QStringList{u"-e"_s, u"10"_s, u"https://example.com/watch?v="_s + videoId}
            << u"Enter a valid YouTube video URL."_s;
        // The host is right but the page is no video, which has a message of its own.
        QTest::addRow("a channel page")
            << QStringList{u"-e"_s, u"10"_s, u"https://www.youtube.com/@channel"_s}
            << u"Use a YouTube watch, youtu.be, shorts, live, or embed video URL."_s;
        QTest::addRow("a bad link timestamp")
            << QStringList{u"-e"_s, u"10"_s, watchUrl + u"&t=soon"_s}
            << u"URL timestamp must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s."_s;
        QTest::addRow("no end") << QStringList{watchUrl} << u"Enter an end time for the clip."_s;
        QTest::addRow("a blank end")
            << QStringList{u"-e"_s, u" "_s, watchUrl} << u"Enter an end time for the clip."_s;
        // Two things are wrong, since 60 is no valid number of seconds after a colon and the end
        // is missing. The start is reported because it comes first.
        QTest::addRow("a bad start before a missing end")
            << QStringList{u"-s"_s, u"1:60"_s, watchUrl}
            << u"Start must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s."_s;
        // The link has a valid timestamp, so the other video ID is the sole reason to refuse it.
        QTest::addRow("an end link to another video")
            << QStringList{u"-e"_s, u"https://youtu.be/Zz9_Qq8-Rr7?t=90"_s, watchUrl}
            << u"End URL must refer to the source video."_s;
        QTest::addRow("an end link without a timestamp")
            << QStringList{u"-e"_s, u"https://youtu.be/"_s + videoId, watchUrl}
            << u"End URL needs a timestamp (for example, t=90)."_s;
        // 5:00 is 300 seconds, so start and end are equal. That is refused like an end before the
        // start, as the clip would be empty.
        QTest::addRow("end at the start")
            << QStringList{u"-s"_s, u"5:00"_s, u"-e"_s, u"300"_s, watchUrl}
            << u"End time must be later than start time."_s;
        // No -s is given, so the t=90 of the link is the start, and 1:00, which is 60 seconds,
        // lies before it.
        QTest::addRow("end before the link's own start")
            << QStringList{u"-e"_s, u"1:00"_s, watchUrl + u"&t=90"_s}
            << u"End time must be later than start time."_s;
        // An empty folder that was given explicitly is an error; it does not fall back to the
        // remembered folder.
        QTest::addRow("a blank output folder")
            << QStringList{u"-e"_s, u"10"_s, out, u""_s, watchUrl}
            << u"Choose a valid output directory."_s;
        QTest::addRow("no end, with subtitles: no languages loaded first")
            << QStringList{u"--subs"_s, u"en"_s, watchUrl} << u"Enter an end time for the clip."_s;
    }
    void refusesWithTheFormsMessages() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // The fake could answer both calls, so an empty call list at the end means that the
        // program asked for nothing, not that a call failed.
        m_fake->setScenario({{u"metadata"_s, metadata()}, {u"download"_s, download()}});
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, u"error: "_s + message + u'\n');
        QCOMPARE(result.out, QString());
        QCOMPARE(m_fake->callKinds(), QStringList());
    }

    void refusesSubtitlesItCannotEmbed_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QJsonObject>("metadataCall");
        QTest::addColumn<QString>("message");
        // One of the two codes is on offer. The request is still refused as a whole rather than
        // clipped with part of it.
        QTest::addRow("a code not on offer")
            << QStringList{u"--subs"_s, u"en,fr"_s} << metadata()
            << u"No subtitle track has the code \"fr\". Codes on offer: en, de."_s;
        // The metadata does have this track, but automatic ones count only when --auto-subs is
        // given.
        QTest::addRow("automatic tracks hidden")
            << QStringList{u"--subs"_s, u"automatic:en"_s} << metadata()
            << u"No subtitle track has the code \"automatic:en\". Codes on offer: en, de."_s;
        // yt-dlp itself fails here. The message gives the advice first and then yt-dlp's own words
        // on an indented line.
        QTest::addRow("languages that cannot be loaded")
            << QStringList{u"--subs"_s, u"en"_s}
            << QJsonObject{{u"exitCode"_s, 1}, {u"stderr"_s, u"ERROR: Private video\n"_s}}
            << u"Could not load subtitle languages. Retry, or leave out --subs to clip without "
               u"subtitles. Only some viewers may watch this video; cookies of an account that "
               u"can watch it may help.\n  Unable to load subtitle choices. Retry this video.: "
               u"ERROR: Private video"_s;
    }
    void refusesSubtitlesItCannotEmbed() {
        QFETCH(QStringList, codes);
        QFETCH(QJsonObject, metadataCall);
        m_fake->setScenario({{u"metadata"_s, metadataCall}, {u"download"_s, download()}});
        const Run result =
            run(codes + QStringList{u"-e"_s, u"2"_s, u"-o"_s, home(u"out"_s), watchUrl});
        QFETCH(QString, message);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, u"error: "_s + message + u'\n');
        // The one metadata call and no download: the codes are settled before the costly part
        // starts, although the scenario offers a source.
        QCOMPARE(m_fake->callKinds(), QStringList{u"metadata"_s});
        QCOMPARE(leftoverWorkFolders(), QStringList());
    }

    // As the form does: a video without subtitles is clipped with none, and the pipeline warns.
    void clipsAVideoWithoutSubtitles() {
        m_fake->setScenario(
            {{u"metadata"_s, metadataWithoutSubtitles()}, {u"download"_s, download()}});
        const Run result =
            run({u"--subs"_s, u"en"_s, u"-e"_s, u"2"_s, u"-o"_s, home(u"out"_s), watchUrl});
        QCOMPARE(result.exitCode, 0);
        // The warning has to be the last thing printed, after the progress lines.
        QVERIFY(result.err.endsWith(
            u"\nwarning: No subtitle tracks selected or available; the clip will have no subtitles.\n"_s));
        // Video and audio but no webvtt stream, unlike the clip made with subtitles.
        QCOMPARE(probe(result.out.trimmed()).first, (QStringList{u"h264"_s, u"aac"_s}));
    }

    // What the check of the encoded clip finds is a warning line; the clip is saved all the same.
    void warnsAboutAClipShorterThanAsked() {
        // The source ends at 2.6 seconds while 3 are asked for, so the clip cannot be as long as
        // the request.
        m_fake->setScenario({{u"download"_s, download(2.6)}});
        const Run result = run({u"-e"_s, u"3"_s, u"-o"_s, home(u"out"_s), watchUrl});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(clipsIn(home(u"out"_s)).size(), 1);
        // The multiline option lets ^ and $ match at each line, as progress lines come before the
        // warning. The range 2.5 to 2.7 leaves room for rounding around 2.6.
        const QRegularExpression warning(
            u"^warning: The clip is 2\\.[5-7] s long instead of the 3 s asked for\\.$"_s,
            QRegularExpression::MultilineOption);
        QVERIFY2(warning.match(result.err).hasMatch(), qPrintable(result.err));
    }

    // A line is the name, the code and the kind, separated by tabs. The word "(automatic)" in the
    // name tells the two English tracks apart for a reader.
    void listsSubtitleTracks_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("listing");
        QTest::addRow("uploaded") << QStringList{u"--list-subs"_s}
                                  << u"English\ten\tmanual\nGerman\tde\tmanual\n"_s;
        QTest::addRow("with automatic")
            << QStringList{u"--list-subs"_s, u"--auto-subs"_s}
            << u"English\ten\tmanual\nGerman\tde\tmanual\nEnglish (automatic)\ten\tautomatic\n"_s;
    }
    void listsSubtitleTracks() {
        QFETCH(QStringList, arguments);
        m_fake->setScenario({{u"metadata"_s, metadata()}});
        // Takes the short form of the link and no end time, which a listing does not need.
        const Run result = run(arguments + QStringList{u"https://youtu.be/"_s + videoId});
        QCOMPARE(result.exitCode, 0);
        QTEST(result.out, "listing");
        QCOMPARE(result.err, QString());
        QCOMPARE(m_fake->callKinds(), QStringList{u"metadata"_s});
    }

    // --info, and --chapter for the range, from the one metadata call: the fake yt-dlp describes
    // a media file with the chapters beside it.
    void showsTheVideosFactsAndClipsAChapter() {
        const QString media = home(u"talk.mp4"_s);
        // A real file of 4 seconds, so the duration shown by --info is read from media and not
        // just repeated from the scenario.
        QVERIFY(test::makeMedia(media, test::MediaSpec{true, true, 4}));
        QFile chapters(media + u".chapters.json"_s);
        QVERIFY(chapters.open(QIODevice::WriteOnly));
        // The chapters run from 0 to 1 and from 1 to 4 seconds, which together cover the file.
        chapters.write(quoted("[{'start_time': 0, 'end_time': 1, 'title': 'Intro'}, {'start_time': "
                              "1, 'end_time': 4, 'title': 'Main part'}]"));
        chapters.close();
        m_fake->setScenario(
            {{u"metadata"_s, QJsonObject{{u"video"_s, media}, {u"title"_s, u"A talk"_s}}},
             {u"download"_s, download(4)}});
        const Run info = run({u"--info"_s, watchUrl});
        QCOMPARE(info.exitCode, 0);
        // Title, duration, then a line per chapter with start, end and title between tabs.
        QCOMPARE(info.out, u"A talk\n00:04\n00:00\t00:01\tIntro\n00:01\t00:04\tMain part\n"_s);
        QCOMPARE(info.err, QString());

        // A number picks a chapter by its place, counted from 1, so 2 stands for "Main part". The
        // chapter gives the range, so neither -s nor -e is passed.
        const Run clip = run({u"--chapter"_s, u"2"_s, u"-o"_s, home(u"clips"_s), watchUrl});
        QCOMPARE(clip.exitCode, 0);
        QVERIFY2(clip.out.endsWith(u".mkv\n"_s), qPrintable(clip.err));
        // The first metadata call belongs to --info. The chapter run adds one metadata call and
        // one download, so looking up the chapter costs no call beyond that.
        QCOMPARE(m_fake->callKinds(), (QStringList{u"metadata"_s, u"metadata"_s, u"download"_s}));

        // No chapter has this title. The message names the valid numbers, here 1 to 2, taken from
        // the video's own list.
        const Run unknown = run({u"--chapter"_s, u"Outro"_s, u"-o"_s, home(u"clips"_s), watchUrl});
        QCOMPARE(unknown.exitCode, 1);
        QCOMPARE(unknown.err,
                 u"error: The video has no chapter \u201cOutro\u201d: give a title or a "
                 u"number from 1 to 2.\n"_s);
    }

    // --info without a connection: our sentence first, then yt-dlp's message whole (its
    // retries too), nothing on standard output.
    void infoWithoutAConnection() {
        m_fake->setScenario({{u"metadata"_s, QJsonObject{{u"failure"_s, u"no-connection"_s}}}});
        const Run info = run({u"--info"_s, watchUrl});
        QCOMPARE(info.exitCode, 1);
        QCOMPARE(info.out, QString());
        QVERIFY2(info.err.startsWith(u"error: There is no connection to YouTube: check the "
                                     u"internet connection, then retry.\n  "_s),
                 qPrintable(info.err));
        // This part is yt-dlp's wording, which shows that its message was passed on and not
        // replaced by the sentence above it.
        QVERIFY2(info.err.contains(u"Failed to resolve 'www.youtube.com'"_s), qPrintable(info.err));
    }

    // The clip is whole, but whoever reads standard output never learns of it.
    void unwritableStandardOutputFailsAndSaysWhereTheClipIs_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("reason");
        QTest::addRow("full disk") << true << u"No space left on device"_s;
        QTest::addRow("closed pipe") << false << u"Broken pipe"_s;
    }
    void unwritableStandardOutputFailsAndSaysWhereTheClipIs() {
        QFETCH(bool, fullDisk);
        QFETCH(QString, reason);
        m_fake->setScenario({{u"download"_s, download()}});
        const QString out = home(u"out"_s);
        const QStringList arguments{u"-e"_s, u"2"_s, u"-o"_s, out, watchUrl};
        QProcess process;
        if (fullDisk) {
            // Linux answers each write to this device with "no space left", so no disk has to be
            // filled.
            process.setStandardOutputFile(u"/dev/full"_s);
            start(process, arguments);
        } else {
            // The reader is gone long before the clip is saved; the shell reports the
            // program's own exit status.
            process.setProcessEnvironment(environment());
            // `true` ends at once and closes the pipe. With pipefail the shell returns the
            // program's status instead of that of `true`; a program killed by SIGPIPE would give
            // 141, so the expected 1 shows that it handled the error itself.
            process.setWorkingDirectory(home());
            process.start(
                u"bash"_s,
                QStringList{u"-c"_s, u"set -o pipefail; \"$0\" \"$@\" | true"_s, m_program} +
                    arguments);
            QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        }
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        // Checked with QVERIFY2 rather than QCOMPARE so that a failure prints what the program
        // wrote.
        QVERIFY2(process.exitCode() == 1, qPrintable(err));
        const QString clip = out + u'/' + videoId + u"_0-2.mkv"_s;
        // The failure concerns the report alone: the finished clip stays in the folder under its
        // usual name.
        QCOMPARE(clipsIn(out), QStringList{QFileInfo(clip).fileName()});
        QVERIFY2(err.endsWith(u"Completed 100%\nerror: The clip was saved as "_s + clip +
                              u", but its path could not be written to standard output: "_s +
                              reason + u'\n'),
                 qPrintable(err));
        QCOMPARE(leftoverWorkFolders(), QStringList());
    }

    // Our sentence first, then the failure whole with what yt-dlp printed.
    void reportsAFailedDownload() {
        // Kept in a variable because the same text is fed to the fake and expected back in the
        // error.
        const QString unavailable = u"ERROR: [youtube] "_s + videoId + u": Video unavailable"_s;
        m_fake->setScenario(
            {{u"download"_s, QJsonObject{{u"exitCode"_s, 1}, {u"stderr"_s, unavailable + u'\n'}}}});
        const QString out = home(u"out"_s);
        const Run result = run({u"-e"_s, u"2"_s, u"-o"_s, out, watchUrl});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        // "Failed" is the last progress line. The plain sentence follows, and then the tool's
        // message on an indented line.
        QVERIFY2(result.err.endsWith(u"Failed\nerror: The video is no longer on YouTube.\n"
                                     u"  Download failed: "_s +
                                     unavailable + u'\n'),
                 qPrintable(result.err));
        QCOMPARE(clipsIn(out), QStringList());
        QCOMPARE(leftoverWorkFolders(), QStringList());
    }

    // YouTube's bot check fails the clip with the sentence; the same command with a browser's
    // cookies makes it. A cookies file is read, never shown nor changed.
    void botCheckFailsUntilGivenCookies() {
        // With this entry the fake refuses a download that brings no cookies, so both runs can
        // share one scenario.
        QJsonObject signedIn = download();
        signedIn.insert(u"requiresCookies"_s, true);
        m_fake->setScenario(
            {{u"download"_s, signedIn}, {u"browserProfiles"_s, QJsonArray{u"firefox"_s}}});
        const QString out = home(u"out"_s);
        const Run refused = run({u"-e"_s, u"2"_s, u"-o"_s, out, watchUrl});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(
                     u"\nerror: YouTube wants a signed-in viewer: choose your browser under "
                     u"\"Use cookies from\" (you must be signed in to YouTube there), then "
                     u"retry.\n  Download failed: ERROR: [youtube] "_s),
                 qPrintable(refused.err));

        // The same command as before plus the browser, so the cookies are what makes the
        // difference.
        const Run made = run(
            {u"--cookies-from-browser"_s, u"firefox"_s, u"-e"_s, u"2"_s, u"-o"_s, out, watchUrl});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        QCOMPARE(made.out, out + u'/' + videoId + u"_0-2.mkv\n"_s);
        // The option has to reach yt-dlp itself, which reads the browser's cookies.
        QVERIFY(m_fake->calls().last().contains(u"--cookies-from-browser"_s));

        const QString cookies = home(u"cookies.txt"_s);
        QFile file(cookies);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A line of this format has seven fields between tabs, the last being the value. The
        // checks at the end search the output for that value.
        file.write(
            "# Netscape HTTP Cookie File\n.youtube.com\tTRUE\t/\tTRUE\t0\tSID\tsecret-value\n");
        file.close();
        // This scenario fails whatever cookies are passed: the run is there to see how the file is
        // treated and what is printed on failure.
        m_fake->setScenario({{u"download"_s, QJsonObject{{u"failure"_s, u"age-check"_s}}},
                             {u"browserProfiles"_s, QJsonArray{u"firefox"_s}}});
        // Another video: the first one's source is in the cache now.
        const Run aged = run({u"--cookies"_s, cookies, u"-e"_s, u"2"_s, u"-o"_s, out,
                              u"https://www.youtube.com/watch?v=Zz9876_-AbC"_s});
        QCOMPARE(aged.exitCode, 1);
        // yt-dlp reads a private copy (and rewrites that one): the user's file stays as it was.
        const QStringList call = m_fake->calls().last();
        // The option is passed on, but with a path other than the user's.
        QVERIFY(call.contains(u"--cookies"_s) && !call.contains(cookies));
        // The same QFile is opened again, now for reading; that needs the close() after the
        // writing above.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith("\tSID\tsecret-value\n"));
        QVERIFY2(aged.err.contains(u"The video is age-restricted"_s), qPrintable(aged.err));
        QVERIFY(!aged.err.contains(u"secret-value"_s) && !aged.out.contains(u"secret-value"_s));
    }

    // The hint comes after the pipeline's warnings; the error line stays the pipeline's own.
    void hintsAtAnOldYtDlpAfterAFailedDownload() {
        // yt-dlp's versions are dates, so its age follows from the version alone.
        m_fake->setYtDlpVersion(u"2024.04.09"_s);
        m_fake->setScenario({{u"download"_s, QJsonObject{{u"failure"_s, u"forbidden"_s}}}});
        const Run result = run({u"-e"_s, u"2"_s, u"-o"_s, home(u"out"_s), watchUrl});
        QCOMPARE(result.exitCode, 1);
        // The number of days grows with the calendar and is matched as \d+. The pattern fixes the
        // order of hint, error and yt-dlp's message, allows further indented lines after them, and
        // is tied to the end of the output.
        static const QRegularExpression hinted(
            u"\nwarning: The yt-dlp in the tools folder is \\d+ days old \\(version "
            u"2024\\.04\\.09\\)[^\n]*tessaro-clip --update-yt-dlp\\.\n"
            u"error: yt-dlp may be out of date: update it \\(about dialog\\)\\.\n"
            u"  Download failed: ERROR: unable to download video data: HTTP Error 403: "
            u"Forbidden\n(?:  [^\n]*\n)*$"_s);
        QVERIFY2(hinted.match(result.err).hasMatch(), qPrintable(result.err));
    }

    // One line per tool: name, version (yt-dlp with its age) or what is wrong, path.
    void listsTheTools_data() {
        QTest::addColumn<QString>("removed"); // empty: all there
        QTest::addColumn<int>("exitCode");
        QTest::addRow("all there") << QString() << 0;
        QTest::addRow("deno missing") << u"deno"_s << 1;
        QTest::addRow("ffprobe missing") << u"ffprobe"_s << 1;
    }
    void listsTheTools() {
        QFETCH(QString, removed);
        const QString tools = m_fake->toolsDirectory();
        // Deletes the tool from the sandbox, which is the state the row describes.
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(tools + u'/' + removed + u".exe"_s));
        const Run result = run({u"--tools"_s});
        QTEST(result.exitCode, "exitCode");
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        // A missing tool keeps its line, so there are four in each row.
        QCOMPARE(lines.size(), 4);
        const QStringList names{u"yt-dlp"_s, u"ffmpeg"_s, u"ffprobe"_s, u"deno"_s};
        // Without setYtDlpVersion() the fake reports the current day as its version, which makes
        // the age 0.
        static const QRegularExpression today(u"^\\d{4}\\.\\d{2}\\.\\d{2}, 0 days old$"_s);
        for (int i = 0; i < 4; ++i) {
            const QStringList fields = lines[i].split(u'\t');
            QCOMPARE(fields.size(), 3);
            QCOMPARE(fields[0], names[i]);
            // The path is printed for a missing tool too, which tells the user where it was looked
            // for.
            QCOMPARE(fields[2], tools + u'/' + names[i] + u".exe"_s);
            // Three cases for the middle field: the removed tool, yt-dlp with its age, and the
            // others, whose versions depend on the machine and are therefore not compared exactly.
            if (names[i] == removed)
                QCOMPARE(fields[1], u"missing"_s);
            else if (i == 0)
                QVERIFY2(today.match(fields[1]).hasMatch(), qPrintable(fields[1]));
            else
                QVERIFY2(!fields[1].isEmpty() && !fields[1].startsWith(u"not working"_s),
                         qPrintable(fields[1]));
        }
        QCOMPARE(result.err, QString()); // a fresh yt-dlp: no hint
    }

    // The installed version is 2025.07.21 in all rows, and `latest` is what the fake's release
    // offers. The %1 in the error is filled in by the test, since the folder is not known before
    // init().
    void updatesYtDlp_data() {
        QTest::addColumn<QJsonObject>("action");
        QTest::addColumn<bool>("readOnlyTools");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errorLine"); // empty: none
        QTest::addRow("updated") << QJsonObject{{u"latest"_s, u"2025.11.12"_s}} << false << 0
                                 << u"yt-dlp was updated from 2025.07.21 to 2025.11.12.\n"_s
                                 << QString();
        QTest::addRow("already current")
            << QJsonObject{{u"latest"_s, u"2025.07.21"_s}} << false << 0
            << u"yt-dlp is already current (2025.07.21).\n"_s << QString();
        QTest::addRow("read-only tools folder")
            << QJsonObject{{u"latest"_s, u"2025.11.12"_s}} << true << 1 << QString()
            << u"error: yt-dlp could not be updated: there is no permission to write to the "
               u"tools folder %1.\n"_s;
    }
    void updatesYtDlp() {
        QFETCH(QJsonObject, action);
        QFETCH(bool, readOnlyTools);
        m_fake->setYtDlpVersion(u"2025.07.21"_s);
        m_fake->setScenario({{u"update"_s, action}});
        const QString tools = m_fake->toolsDirectory();
        // Kept so that the folder can be given back its permissions after the run.
        const auto writable = QFile::permissions(tools);
        // Replacing a program needs write permission on its folder, so that is what is taken away.
        // Root is not bound by such permissions, so this row needs an ordinary user.
        if (readOnlyTools) {
            QVERIFY(QFile::setPermissions(tools, QFile::ReadOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
        }
        const Run result = run({u"--update-yt-dlp"_s});
        // Restored before the first check, because a failed check leaves the function and a folder
        // without write permission could not be emptied when the sandbox is deleted.
        QFile::setPermissions(tools, writable);
        QTEST(result.exitCode, "exitCode");
        QTEST(result.out, "out");
        // The steps, then the error if there is one.
        QVERIFY2(result.err.startsWith(u"Checking the installed yt-dlp…\nLooking for a newer "
                                       u"yt-dlp…\n"_s),
                 qPrintable(result.err));
        QFETCH(QString, errorLine);
        // The error must end the output where one is expected; elsewhere no error may appear at
        // all.
        if (!errorLine.isEmpty())
            QVERIFY2(result.err.endsWith(errorLine.arg(tools)), qPrintable(result.err));
        else
            QVERIFY2(!result.err.contains(u"error:"_s), qPrintable(result.err));
    }

    // Both ways of asking the program to stop have to end alike.
    void stopsCleanlyWhileEncoding_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addRow("SIGTERM") << SIGTERM;
        QTest::addRow("Ctrl+C") << SIGINT;
    }
    void stopsCleanlyWhileEncoding() {
        QFETCH(int, signalNumber);
        useRealTimeFfmpeg();
        // With ffmpeg held to real time, 20 seconds of source leave enough time to send the signal
        // in the middle of the encoding.
        m_fake->setScenario({{u"download"_s, download(20)}});
        const QString out = home(u"out"_s);

        QProcess process;
        start(process, {u"-e"_s, u"20"_s, u"-o"_s, out, watchUrl});
        QByteArray err;
        // Each poll returns only what is new, so the pieces are added up; the text looked for
        // could arrive in two parts.
        QTRY_VERIFY_WITH_TIMEOUT((err += process.readAllStandardError()).contains("Cutting 0%\n"),
                                 30000);
        // Waits until ffmpeg is really at work. The program's own command line does not name the
        // temporary folder, so the one match is its tool.
        QTRY_COMPARE(processesUsing(home(u"tmp"_s)), 1);
        // The signal goes to the program alone, not to its whole process group as Ctrl+C in a
        // terminal would send it. Ffmpeg therefore stops only if the program sees to it.
        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        QVERIFY(process.waitForFinished(15000));
        // A normal exit means that the program handled the signal and did not die of it. 130 is
        // 128 + 2, the shell's usual code for an interrupt, and is expected for SIGTERM as well.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        // Compared once, without waiting: the tool has to be gone by the time the program has
        // ended.
        QCOMPARE(processesUsing(home(u"tmp"_s)), 0);
        QCOMPARE(leftoverWorkFolders(), QStringList());
        QCOMPARE(clipsIn(out), QStringList());
    }

    // Killed for real (SIGKILL: a crash, a power cut, "End task") at three moments. Nothing it
    // leaves looks like a clip, no half source is reused, none of its tools run on, and the next
    // run sweeps what it left and makes the clip.
    void killedRunLeavesNothingFalse_data() {
        QTest::addColumn<QString>("when");
        QTest::addRow("while the source downloads") << u"download"_s;
        QTest::addRow("while ffmpeg encodes") << u"encode"_s;
        QTest::addRow("while the clip is delivered") << u"delivery"_s;
    }
    void killedRunLeavesNothingFalse() {
        QFETCH(QString, when);
        const QString out = home(u"out"_s);
        // Created in advance, since the delivery row watches this folder for its first entry.
        QVERIFY(QDir().mkpath(out));
        QJsonObject firstDownload = download(6);
        // The fake reports 5% and then never ends, so the kill is certain to come before the
        // source is complete.
        if (when == u"download"_s) {
            firstDownload.insert(u"stdout"_s, QJsonArray{u"clip-progress: 5%"_s});
            firstDownload.insert(u"hang"_s, true);
        }
        if (when == u"encode"_s)
            useRealTimeFfmpeg();
        m_fake->setScenario({{u"download"_s, firstDownload}});

        QProcess process;
        // Copying a short clip would be over too quickly to hit, so writes into the output folder
        // are slowed by the preloaded library. The environment is set by hand, as start() would
        // replace it with the plain one.
        if (when == u"delivery"_s) {
            QProcessEnvironment env = environment();
            env.insert(u"LD_PRELOAD"_s, QString::fromUtf8(SLOW_WRITES));
            // The library compares the beginning of the path. The closing slash keeps a neighbour
            // whose name merely starts the same from being slowed too.
            env.insert(u"TESSARO_SLOW_WRITES_UNDER"_s, out + u'/');
            // Under the sanitizers, whose runtime then no longer comes first.
            env.insert(u"ASAN_OPTIONS"_s,
                       env.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
            process.setProcessEnvironment(env);
            process.setWorkingDirectory(home());
            process.start(m_program, {u"-e"_s, u"6"_s, u"-o"_s, out, watchUrl});
            QVERIFY(process.waitForStarted());
        } else {
            start(process, {u"-e"_s, u"6"_s, u"-o"_s, out, watchUrl});
        }
        // Tells whether the run has come to the moment of its row.
        const auto reached = [&] {
            // The program itself lies in that folder and counts as one process, so a second one
            // has to be there, which is the tool doing the download.
            if (when == u"download"_s)
                return downloads() == 1 && processesUsing(m_fake->rootDirectory()) > 1;
            // The -progress argument tells the encoding from other tool calls that name the
            // temporary folder.
            if (when == u"encode"_s)
                return processesUsing(home(u"tmp"_s), "-progress") == 1; // the encode
            // Hidden entries count, because a clip that is still being copied has a hidden name.
            return !QDir(out).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        QTRY_VERIFY_WITH_TIMEOUT(reached(), 60000);
        // SIGKILL cannot be caught, so none of the program's own cleaning up takes place.
        QCOMPARE(::kill(pid_t(process.processId()), SIGKILL), 0);
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);

        // Its tools end with it, and no file under a clip's name is there to be taken for one.
        QTRY_COMPARE_WITH_TIMEOUT(processesUsing(home()) + processesUsing(m_fake->rootDirectory()),
                                  0, 10000);
        QCOMPARE(clipsIn(out), QStringList());
        // Shows that the kill came in the middle of the copy. Without a partial file there would
        // be nothing for the next run to sweep, and the check for it below would prove nothing.
        if (when == u"delivery"_s)
            QCOMPARE(hiddenIn(out).size(), 1);
        // The leftovers have to be there now, so that the empty list at the end can be credited to
        // the next run.
        QCOMPARE(leftoverWorkFolders().size(), 2); // the folder and its lock

        // The next run: a fresh download unless the first had stored a complete source, the
        // clip whole, the dead run's work folder and partial clip gone.
        m_fake->setScenario({{u"download"_s, download(6)}});
        // run() uses the plain environment again, so the writes of this run are not slowed.
        const Run next = run({u"-e"_s, u"6"_s, u"-o"_s, out, watchUrl});
        QCOMPARE(next.exitCode, 0);
        // The name has no `_1`: what the dead run left did not occupy the name of the clip.
        QCOMPARE(clipsIn(out), QStringList{videoId + u"_0-6.mkv"_s});
        const auto [codecs, duration] = probe(QDir(out).filePath(clipsIn(out).first()));
        QCOMPARE(codecs, (QStringList{u"h264"_s, u"aac"_s}));
        QVERIFY2(std::abs(duration - 6) < 0.5, qPrintable(QString::number(duration)));
        // The first download never finished here, so a second one must take place; a cached half
        // source would leave the count at 1.
        if (when == u"download"_s)
            QCOMPARE(downloads(), 2);
        // The partial clip and the work folders of the dead run are gone, and the new run left
        // none of its own.
        QCOMPARE(hiddenIn(out), QStringList());
        QCOMPARE(leftoverWorkFolders(), QStringList());
    }

    // Mistakes in the command line itself, which exit with 2 instead of the 1 of a refused or
    // failed clip. Most rows lack an end time too, and still the usage problem is the one
    // reported.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::addRow("no URL") << QStringList{u"-e"_s, u"10"_s} << u"Missing the video URL."_s;
        QTest::addRow("two URLs") << QStringList{watchUrl, watchUrl}
                                  << u"Unexpected argument '"_s + watchUrl +
                                         u"': give one video URL."_s;
        QTest::addRow("unknown option")
            << QStringList{u"--fast"_s, watchUrl} << u"Unknown option 'fast'."_s;
        QTest::addRow("unknown quality")
            << QStringList{u"-q"_s, u"8k"_s, watchUrl}
            << u"Unknown quality '8k': use best, 2160, 1440, 1080, 720, 480 or 360."_s;
        // The file is looked for while the arguments are read, so a wrong path shows up before any
        // work is done.
        QTest::addRow("missing cookies file")
            << QStringList{u"--cookies"_s, u"/nonexistent/cookies.txt"_s, watchUrl}
            << u"The cookies file '/nonexistent/cookies.txt' does not exist."_s;
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        // Compares the whole output. Usage problems begin with the program's name, other failures
        // with "error:".
        QCOMPARE(result.err, u"tessaro-clip: "_s + problem +
                                 u"\nUsage: tessaro-clip [options] URL\nTry 'tessaro-clip --help' "
                                 u"for more information.\n"_s);
    }

    // The language of the system, unless the desktop program's menu chose one.
    void speaksTheChosenLanguage_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("problem");
        const QString german = u"Die URL des Videos fehlt."_s;
        const QString english = u"Missing the video URL."_s;
        QTest::addRow("the system's") << u"de_DE"_s << QString() << german;
        // There is no French translation, so the English source text is shown.
        QTest::addRow("the system's, without translation") << u"fr_FR"_s << QString() << english;
        QTest::addRow("chosen over the system's") << u"en_US"_s << u"de"_s << german;
        // Choosing English has to count as a choice. If it were treated like no choice at all, the
        // German of the system would win.
        QTest::addRow("English chosen on a German system") << u"de_DE"_s << u"en"_s << english;
    }
    void speaksTheChosenLanguage() {
        QFETCH(QString, system);
        QFETCH(QString, chosen);
        QFETCH(QString, problem);
        // Without a choice no settings file is written, which is the state before the menu was
        // ever used. The block also closes the file, so its text is on disk before the run.
        if (!chosen.isEmpty()) {
            QDir().mkpath(home(u"config/Morvane"_s));
            QFile preferences(home(u"config/Morvane/Tessaro.conf"_s));
            QVERIFY(preferences.open(QIODevice::WriteOnly));
            preferences.write("[General]\nlanguage=" + chosen.toUtf8() + "\n");
        }
        m_environment = {{u"LANGUAGE"_s, system}};
        // One test object serves all rows, and a failed comparison leaves the function early. The
        // guard clears the language in that case too, so that later tests do not run in German.
        const auto restore = qScopeGuard([this] { m_environment.clear(); });
        // Leaving out the URL is the quickest way to a translated message: no tool and no scenario
        // are needed.
        const Run result = run({u"-e"_s, u"10"_s});
        QCOMPARE(result.exitCode, 2);
        // Looks at the first line alone, since the usage hint follows it.
        QCOMPARE(result.err.section(u'\n', 0, 0), u"tessaro-clip: "_s + problem);
    }

    // Help that was asked for goes to standard output with exit code 0, unlike the usage hint
    // after a mistake. For the version just the name before it is compared, so a new release does
    // not break the test.
    void helpAndVersion() {
        const Run help = run({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(u"Usage: tessaro-clip [options] URL\n"_s));
        const Run version = run({u"--version"_s});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith(u"tessaro-clip "_s));
    }
};

} // namespace tessaro

// Runs the tests under a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, which is why the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(tessaro::TestTessaroClip)
#include "test_tessaro_clip.moc"
