// The command lines the pipeline hands to yt-dlp and ffmpeg, and how it reads their progress.
#include "services/pipeline/clip_check.h"
#include "services/pipeline/clip_encoder.h"
#include "services/pipeline/clip_subtitles.h"
#include "services/pipeline/source_download.h"
#include "services/system/file_work.h"
#include "services/ytdlp/yt_dlp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// encodingCommandLine_data() keeps lists of SubtitleRecord in a test column, which takes a type
// known to Qt's meta-type system. The macro specializes a Qt template, so it has to stand at
// global scope, outside namespace tessaro.
Q_DECLARE_METATYPE(tessaro::SubtitleRecord)

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Used by cookieArgumentsOnEveryCall() on both sides of its comparison, so that test checks the
// order of the parts and not what the common arguments are.
const BundledTools tools(u"/opt/app/tools"_s);

// Builds a request for one fixed video and output folder. Times are whole seconds, so request(90,
// 150) asks for 60 seconds, and the subtitle flag follows from whether tracks are given.
ClipRequest request(qint64 start, qint64 end, VideoQuality quality = VideoQuality::p720,
                    SubtitleTrackList tracks = {}) {
    return ClipRequest(u"abcdefghijk"_s, u"https://www.youtube.com/watch?v=abcdefghijk"_s,
                       u"/out"_s, start, end, !tracks.isEmpty(), tracks, quality);
}

// ffprobe's answer about a clip: streams as "type:codec", video at `rate`, and the duration.
QJsonObject probed(const QStringList &streams, const QString &rate, const QString &duration) {
    QJsonArray array;
    for (const QString &stream : streams) {
        // Splits at the first colon: "video:h264" becomes codec_type "video" and codec_name
        // "h264".
        QJsonObject object{{u"codec_type"_s, stream.section(u':', 0, 0)},
                           {u"codec_name"_s, stream.section(u':', 1)}};
        if (object.value(u"codec_type"_s) == u"video"_s) {
            // Both rate fields get the same value, so the cases built here cannot tell which of
            // the two clipMismatches() goes by.
            object.insert(u"avg_frame_rate"_s, rate);
            object.insert(u"r_frame_rate"_s, rate);
        }
        array.append(object);
    }
    QJsonObject answer{{u"streams"_s, array}};
    // A null duration leaves the whole format object out, while an unreadable one such as "N/A"
    // still goes in as text.
    if (!duration.isNull())
        answer.insert(u"format"_s, QJsonObject{{u"duration"_s, duration}});
    return answer;
}

// Derives the file from the language: "en" gives /work/clip-captions-manual.en.vtt, the path that
// the rows of encodingCommandLine_data() expect behind -i.
SubtitleRecord subtitle(const QString &language, const QString &title) {
    return {language, u"/work/clip-captions-manual."_s + language + u".vtt"_s, title};
}

} // namespace

// Command lines are mostly compared as whole lists, so a changed order of options fails as much as
// a changed option. The title and rename cases work on real files in temporary folders; the rest
// needs no files.
class TestClipCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatSelectorPerQuality_data() {
        QTest::addColumn<VideoQuality>("quality");
        QTest::addColumn<QString>("selector");
        // In yt-dlp's selector language "/" falls back and "," asks for a further download: video
        // only or else a combined file, then sound only or else a combined file.
        QTest::addRow("best") << VideoQuality::best << u"bv/b,ba/b"_s;
        // The height limit stands on bv and on both b parts but not on ba: sound-only formats have
        // no height, and yt-dlp drops a format when the field it filters by is unknown.
        QTest::addRow("p2160") << VideoQuality::p2160
                               << u"bv[height<=2160]/b[height<=2160],ba/b[height<=2160]"_s;
        QTest::addRow("p720") << VideoQuality::p720
                              << u"bv[height<=720]/b[height<=720],ba/b[height<=720]"_s;
        QTest::addRow("p360") << VideoQuality::p360
                              << u"bv[height<=360]/b[height<=360],ba/b[height<=360]"_s;
    }
    void formatSelectorPerQuality() {
        QFETCH(VideoQuality, quality);
        QFETCH(QString, selector);
        QCOMPARE(formatSelector(quality), selector);
    }

    void downloadCommandLine() {
        QStringList expected;
        // Two of these options feed other functions tested here: the "clip-progress:" prefix is
        // what downloadProgress() looks for, and title.txt is what readVideoTitle() reads.
        // --newline puts each progress report on its own line, and "--" keeps the address from
        // being read as an option.
        expected << u"--no-playlist"_s << u"--no-overwrites"_s << u"--fixup"_s << u"never"_s
                 << u"--socket-timeout"_s << u"30"_s << u"--retries"_s << u"3"_s
                 << u"--fragment-retries"_s << u"3"_s << u"--match-filter"_s << u"!is_live"_s
                 << u"--newline"_s << u"--progress"_s << u"--progress-template"_s
                 << u"download:clip-progress:%(progress._percent_str)s"_s << u"--format"_s
                 << u"bv/b,ba/b"_s << u"--format-sort"_s << u"height"_s << u"--output"_s
                 << u"/tmp/50%%/yt-clip-x/source.%(format_id)s.%(ext)s"_s << u"--print-to-file"_s
                 << u"video:%(title)s"_s << u"/tmp/50%%/yt-clip-x/title.txt"_s << u"--"_s
                 << u"https://www.youtube.com/watch?v=abcdefghijk"_s;
        // The folder holds a percent sign on purpose. yt-dlp reads % as the start of a field in
        // both the output template and the file name of --print-to-file, so /tmp/50% has to come
        // out as /tmp/50%% in each.
        QCOMPARE(downloadArguments(request(0, 10, VideoQuality::best), u"/tmp/50%/yt-clip-x"_s),
                 expected);
    }

    // The common arguments and the user's cookies go in front of every call that reaches YouTube
    // (the cookies right after the common arguments; without a choice nothing is added); the
    // version and the update take only their own, which old releases know too.
    void cookieArgumentsOnEveryCall_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("cookieArguments");
        QTest::addRow("none") << QString() << QStringList();
        QTest::addRow("browser") << u"browser:firefox"_s
                                 << QStringList{u"--cookies-from-browser"_s, u"firefox"_s};
        QTest::addRow("file") << u"file:/home/me/cookies 1.txt"_s
                              << QStringList{u"--cookies"_s, u"/home/me/cookies 1.txt"_s};
    }
    void cookieArgumentsOnEveryCall() {
        QFETCH(QString, choice);
        QFETCH(QStringList, cookieArguments);
        const CookieSource cookies = CookieSource::fromText(choice);
        // The text form has to survive the round trip through fromText() and toText(), for no
        // choice (empty text) as well as for a browser or a file.
        QCOMPARE(cookies.toText(), choice);
        QCOMPARE(cookies.ytDlpArguments(), cookieArguments);
        YtDlp ytDlp(tools);
        ytDlp.setCookies(cookies);
        const QStringList own{u"--"_s, u"https://www.youtube.com/watch?v=abcdefghijk"_s};
        for (const YtDlpCall call : {YtDlpCall::download, YtDlpCall::subtitlePass,
                                     YtDlpCall::listing, YtDlpCall::streamAddress}) {
            QCOMPARE(ytDlp.commandLine(call, own), tools.ytDlpArguments() + cookieArguments + own);
        }
        // The cookies are still set on the same object, so this shows that the two calls leave
        // them out, and not merely that there were none to add.
        for (const YtDlpCall call : {YtDlpCall::version, YtDlpCall::update})
            QCOMPARE(ytDlp.commandLine(call, {u"--version"_s}), QStringList{u"--version"_s});
    }

    // The title file holds whatever the video's page says; the card gets one line of text.
    void videoTitleFromItsFile_data() {
        QTest::addColumn<QByteArray>("content"); // none: no file
        QTest::addColumn<QString>("title");
        QTest::addRow("no file") << QByteArray() << QString();
        QTest::addRow("as printed")
            << QByteArray("Never Gonna Give You Up\n") << u"Never Gonna Give You Up"_s;
        QTest::addRow("markup stays text")
            << QByteArray("<b>bold</b> &amp; <img src=x>\n") << u"<b>bold</b> &amp; <img src=x>"_s;
        QTest::addRow("scripts") << QString(u"日本語のタイトル — עברית\n"_s).toUtf8()
                                 << u"日本語のタイトル — עברית"_s;
        // Tab, line breaks, the escape character and U+2028 (bytes e2 80 a8) turn into gaps, and
        // neighbouring ones make a single space; "[31m" is ordinary text and stays. The literal is
        // split after \xa8 because the f of "four" would otherwise be read as one more hex digit.
        QTest::addRow("controls and breaks") << QByteArray("one\ttwo\r\nthree\x1b[31m\xe2\x80\xa8"
                                                           "four\n")
                                             << u"one two three [31m four"_s;
        QTest::addRow("empty") << QByteArray("\n") << QString();
        // yt-dlp prints it once for each format it downloads, appending.
        QTest::addRow("once per format")
            << QByteArray("Never Gonna\nNever Gonna\n") << u"Never Gonna"_s;
        // The repeat is the whole two-line title, so dropping equal neighbouring lines would not
        // find it: no two lines next to each other are the same here.
        QTest::addRow("breaks, twice") << QByteArray("one\ntwo\none\ntwo\n") << u"one two"_s;
        QTest::addRow("Windows line ends, twice") << QByteArray("Song\r\nSong\r\n") << u"Song"_s;
    }
    void videoTitleFromItsFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Null and empty differ: a null array means that no file is made, which has to give an
        // empty title and not a failure. The "empty" row does make a file, holding one line break.
        if (!content.isNull()) {
            // The file object ends with this block, which flushes and closes it before
            // readVideoTitle() opens the same path.
            QFile file(folder.filePath(u"title.txt"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QCOMPARE(readVideoTitle(folder.path()), title);
    }

    // A title longer than what is read is cut at a whole character.
    void longVideoTitleIsCutWhole() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(u"title.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three bytes a character: 4096 bytes end inside one.
        file.write(QString(2000, QChar(0x65E5)).toUtf8());
        file.close();
        // 4096 bytes hold 1365 whole characters (4095 bytes) and the first byte of the next one,
        // which has to vanish and not turn into a replacement character.
        QCOMPARE(readVideoTitle(folder.path()), QString(1365, QChar(0x65E5)));
    }

    void downloadProgressLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("fraction"); // negative: ignored
        QTest::addRow("percent") << u"clip-progress: 42.5%"_s << 0.425;
        QTest::addRow("no space") << u"clip-progress:100%"_s << 1.0;
        // A percentage above 100 is held at 1.0 and not ignored, unlike the unreadable values
        // below.
        QTest::addRow("above 100") << u"clip-progress:250%"_s << 1.0;
        QTest::addRow("not a number") << u"clip-progress:  N/A%"_s << -1.0;
        QTest::addRow("infinite") << u"clip-progress:inf%"_s << -1.0;
        // Without the template's prefix a line does not count, even when it holds a readable
        // percentage.
        QTest::addRow("other line") << u"[download] 42.5%"_s << -1.0;
    }
    void downloadProgressLines() {
        QFETCH(QString, line);
        QFETCH(double, fraction);
        const auto parsed = downloadProgress(line);
        QCOMPARE(parsed.has_value(), fraction >= 0);
        // QCOMPARE allows doubles a small relative difference, so 42.5 / 100 need not equal 0.425
        // to the last bit.
        if (parsed)
            QCOMPARE(*parsed, fraction);
    }

    void subtitleCommandLines() {
        const SubtitleTrackList tracks{{u"en"_s, u"English"_s, SubtitleKind::automatic},
                                       {u"de-DE"_s, u"German"_s, SubtitleKind::translated}};
        // yt-dlp takes these entries as regular expressions, so each code is anchored and escaped.
        // Unescaped, the dot in zh.Hans+x would match any character and the plus would repeat the
        // s.
        QCOMPARE(subtitleLanguageList(tracks), u"^en$,^de\\-DE$"_s);
        QCOMPARE(subtitleLanguageList({{u"zh.Hans+x"_s, u"x"_s, SubtitleKind::manual}}),
                 u"^zh\\.Hans\\+x$"_s);

        QStringList expected;
        // One pass fetches one kind of subtitles. The automatic pass turns --write-auto-subs on
        // and --write-subs off and names its files captions-automatic; the manual pass below does
        // the reverse under captions-manual, so the two do not collide in one folder. The percent
        // sign of /w% is doubled as in the download.
        expected << u"--no-playlist"_s << u"--skip-download"_s << u"--socket-timeout"_s << u"30"_s
                 << u"--retries"_s << u"0"_s << u"--sleep-subtitles"_s << u"5"_s
                 << u"--sleep-requests"_s << u"5"_s << u"--no-write-subs"_s
                 << u"--write-auto-subs"_s << u"--sub-langs"_s << u"^en$,^de\\-DE$"_s
                 << u"--sub-format"_s << u"vtt"_s << u"--output"_s
                 << u"/w%%/captions-automatic.%(ext)s"_s << u"--"_s
                 << u"https://www.youtube.com/watch?v=abcdefghijk"_s;
        QCOMPARE(subtitleArguments(request(0, 10), u"/w%"_s, true, tracks), expected);
        // The flag alone decides the kind of pass: the one track handed over is an automatic one,
        // yet the manual options and file name have to come out.
        const QStringList manual =
            subtitleArguments(request(0, 10), u"/w"_s, false, tracks.mid(0, 1));
        QVERIFY(manual.contains(u"--write-subs"_s));
        QVERIFY(manual.contains(u"--no-write-auto-subs"_s));
        QVERIFY(manual.contains(u"/w/captions-manual.%(ext)s"_s));
    }

    void encodingCommandLine_data() {
        QTest::addColumn<bool>("combined");
        QTest::addColumn<QList<SubtitleRecord>>("subtitles");
        QTest::addColumn<QStringList>("middle"); // between the video input and "-c:v"

        // Inputs are numbered in the order of their -i: video 0, sound 1, subtitles 2 and 3. The
        // metadata options count output subtitle tracks instead, so input 3 is s:s:1. Subtitle
        // inputs get no -ss, so the times in their files have to count from the clip's start, not
        // the source's.
        QTest::addRow("separate files, two subtitles")
            << false
            << QList<SubtitleRecord>{subtitle(u"en"_s, u"English"_s),
                                     subtitle(u"de"_s, u"German (automatic)"_s)}
            << QStringList{u"-ss"_s,
                           u"90"_s,
                           u"-i"_s,
                           u"/src/source.140.m4a"_s,
                           u"-i"_s,
                           u"/work/clip-captions-manual.en.vtt"_s,
                           u"-i"_s,
                           u"/work/clip-captions-manual.de.vtt"_s,
                           u"-t"_s,
                           u"60"_s,
                           u"-map"_s,
                           u"0:v:0"_s,
                           u"-map"_s,
                           u"1:a:0"_s,
                           u"-map"_s,
                           u"2:s:0"_s,
                           u"-metadata:s:s:0"_s,
                           u"language=en"_s,
                           u"-metadata:s:s:0"_s,
                           u"title=English"_s,
                           u"-map"_s,
                           u"3:s:0"_s,
                           u"-metadata:s:s:1"_s,
                           u"language=de"_s,
                           u"-metadata:s:s:1"_s,
                           u"title=German (automatic)"_s,
                           u"-c:s"_s,
                           u"webvtt"_s};
        // With video and sound in one file there is a single source input: sound maps from 0:a:0,
        // no second -ss appears, and the subtitle input moves up to number 1.
        QTest::addRow("combined file, one subtitle")
            << true << QList<SubtitleRecord>{subtitle(u"en"_s, u"English"_s)}
            << QStringList{u"-i"_s,
                           u"/work/clip-captions-manual.en.vtt"_s,
                           u"-t"_s,
                           u"60"_s,
                           u"-map"_s,
                           u"0:v:0"_s,
                           u"-map"_s,
                           u"0:a:0"_s,
                           u"-map"_s,
                           u"1:s:0"_s,
                           u"-metadata:s:s:0"_s,
                           u"language=en"_s,
                           u"-metadata:s:s:0"_s,
                           u"title=English"_s,
                           u"-c:s"_s,
                           u"webvtt"_s};
        // Without subtitles -c:s is left out along with the inputs and maps.
        QTest::addRow("no subtitles")
            << false << QList<SubtitleRecord>{}
            << QStringList{u"-ss"_s,  u"90"_s,   u"-i"_s,   u"/src/source.140.m4a"_s,
                           u"-t"_s,   u"60"_s,   u"-map"_s, u"0:v:0"_s,
                           u"-map"_s, u"1:a:0"_s};
    }
    void encodingCommandLine() {
        QFETCH(bool, combined);
        QFETCH(QList<SubtitleRecord>, subtitles);
        QFETCH(QStringList, middle);
        // A combined source is expressed by the same path in both fields; there is no separate
        // flag for it.
        const SourceRecord source{u"/src/source.137.mp4"_s,
                                  combined ? u"/src/source.137.mp4"_s : u"/src/source.140.m4a"_s,
                                  200.0};
        // -ss stands before -i, where it seeks in that input and lets the output start at zero. -n
        // makes ffmpeg refuse to overwrite a file, and -nostdin keeps it from reading the keyboard
        // or an inherited input.
        QStringList expected{u"-hide_banner"_s, u"-loglevel"_s, u"warning"_s,
                             u"-nostdin"_s,     u"-n"_s,        u"-ss"_s,
                             u"90"_s,           u"-i"_s,        u"/src/source.137.mp4"_s};
        expected << middle;
        // Video and sound are encoded anew, so the cut can fall between key frames. -progress
        // pipe:1 sends key=value lines to standard output, the form that encodingProgress() reads,
        // and -nostats drops the usual status line.
        expected << u"-c:v"_s << u"libx264"_s << u"-preset"_s << u"medium"_s << u"-crf"_s << u"20"_s
                 << u"-pix_fmt"_s << u"yuv420p"_s << u"-c:a"_s << u"aac"_s << u"-b:a"_s << u"192k"_s
                 << u"-progress"_s << u"pipe:1"_s << u"-nostats"_s << u"/work/clip.mkv"_s;
        QCOMPARE(encodingArguments(request(90, 150), source, subtitles, u"/work/clip.mkv"_s),
                 expected);
    }

    void encodingProgressLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("fraction"); // negative: ignored
        // The value is in microseconds: 30000000 is 30 s, half of the 60 s clip.
        QTest::addRow("half") << u"out_time_us=30000000"_s << 0.5;
        QTest::addRow("beyond") << u"out_time_us=90000000"_s << 1.0;
        // ffmpeg can report a time just before zero at the start. That counts as progress of 0 and
        // is not ignored, unlike "N/A".
        QTest::addRow("negative") << u"out_time_us=-23000"_s << 0.0;
        QTest::addRow("N/A") << u"out_time_us=N/A"_s << -1.0;
        // ffmpeg prints this key in the same report as out_time_us, so taking both would report
        // each step twice.
        QTest::addRow("other key") << u"out_time_ms=30000000"_s << -1.0;
    }
    void encodingProgressLines() {
        QFETCH(QString, line);
        QFETCH(double, fraction);
        const auto parsed = encodingProgress(line, 60);
        QCOMPARE(parsed.has_value(), fraction >= 0);
        if (parsed)
            QCOMPARE(*parsed, fraction);
    }

    void clipCheckArguments() {
        // The tessaro:: is needed: inside the class the plain name means this test slot, which
        // hides the free function. The same holds for clipMismatches() below.
        QCOMPARE(tessaro::clipCheckArguments(u"/work/clip.mkv"_s),
                 (QStringList{u"-v"_s, u"error"_s, u"-show_entries"_s,
                              u"stream=codec_type,codec_name,avg_frame_rate,r_frame_rate:"
                              "format=duration"_s,
                              u"-of"_s, u"json"_s, u"/work/clip.mkv"_s}));
    }

    void clipMismatches_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qsizetype>("subtitles");
        QTest::addColumn<QStringList>("mismatches");
        const QStringList plain{u"video:h264"_s, u"audio:aac"_s};
        const QStringList twoTracks =
            plain + QStringList{u"subtitle:webvtt"_s, u"subtitle:webvtt"_s};
        const QString fps25 = u"25/1"_s;

        QTest::addRow("as asked") << probed(plain, fps25, u"5.000000"_s) << qint64(5)
                                  << qsizetype(0) << QStringList();
        QTest::addRow("with both subtitle tracks")
            << probed(twoTracks, fps25, u"5.0"_s) << qint64(5) << qsizetype(2) << QStringList();
        // At 25 fps a frame lasts 0.04 s, yet a clip 0.1 s short still passes, so the slack is
        // wider than one frame there.
        QTest::addRow("a tenth short at 25 fps")
            << probed(plain, fps25, u"4.900"_s) << qint64(5) << qsizetype(0) << QStringList();
        QTest::addRow("more than a tenth short at 25 fps")
            << probed(plain, fps25, u"4.2"_s) << qint64(5) << qsizetype(0)
            << QStringList{u"The clip is 4.2 s long instead of the 5 s asked for."_s};
        // 0.14 s short is too much at 25 fps. Said in tenths the length would read 4.9 s, which is
        // a length that passes, so the message keeps two decimals.
        QTest::addRow("just past the slack, said in hundredths")
            << probed(plain, fps25, u"4.86"_s) << qint64(5) << qsizetype(0)
            << QStringList{u"The clip is 4.86 s long instead of the 5 s asked for."_s};
        // At 5 fps a frame lasts 0.2 s and the slack grows with it: 0.19 s short passes, while 0.3
        // s short in the next row does not.
        QTest::addRow("one frame short at 5 fps")
            << probed(plain, u"5/1"_s, u"9.81"_s) << qint64(10) << qsizetype(0) << QStringList();
        QTest::addRow("more than a frame short at 5 fps")
            << probed(plain, u"5/1"_s, u"9.7"_s) << qint64(10) << qsizetype(0)
            << QStringList{u"The clip is 9.7 s long instead of the 10 s asked for."_s};
        // A rate of 0/0 gives no frame length to work with; the clip's length has to be checked
        // all the same.
        QTest::addRow("unknown frame rate")
            << probed(plain, u"0/0"_s, u"4.5"_s) << qint64(5) << qsizetype(0)
            << QStringList{u"The clip is 4.5 s long instead of the 5 s asked for."_s};
        QTest::addRow("no sound") << probed({u"video:h264"_s}, fps25, u"5"_s) << qint64(5)
                                  << qsizetype(0)
                                  << QStringList{
                                         u"The clip has no sound although the source has."_s};
        QTest::addRow("other codecs")
            << probed({u"video:hevc"_s, u"audio:opus"_s}, fps25, u"5"_s) << qint64(5)
            << qsizetype(0)
            << QStringList{u"The clip's video is hevc instead of H.264."_s,
                           u"The clip's sound is opus instead of AAC."_s};
        // Both streams are AAC, the right codec, and still count as a mismatch because there has
        // to be exactly one.
        QTest::addRow("no video, two sound streams")
            << probed({u"audio:aac"_s, u"audio:aac"_s}, fps25, u"5"_s) << qint64(5) << qsizetype(0)
            << QStringList{u"The clip has no video although the source has."_s,
                           u"The clip has 2 sound streams instead of one."_s};
        QTest::addRow("a subtitle track missing")
            << probed(plain + QStringList{u"subtitle:webvtt"_s}, fps25, u"5"_s) << qint64(5)
            << qsizetype(2) << QStringList{u"The clip has 1 WebVTT subtitle track instead of 2."_s};
        // A track of another kind gives two messages: the WebVTT track is missing, and there is
        // one that should not be there.
        QTest::addRow("subtitle tracks of another kind")
            << probed(plain + QStringList{u"subtitle:subrip"_s}, fps25, u"5"_s) << qint64(5)
            << qsizetype(1)
            << QStringList{u"The clip has no WebVTT subtitle tracks instead of 1."_s,
                           u"The clip has 1 subtitle track that is not WebVTT."_s};
        // Tracks beyond the number asked for are reported just as missing ones are; zero reads as
        // "none" in the message.
        QTest::addRow("subtitles nobody mapped")
            << probed(twoTracks, fps25, u"5"_s) << qint64(5) << qsizetype(0)
            << QStringList{u"The clip has 2 WebVTT subtitle tracks instead of none."_s};
        QTest::addRow("no duration") << probed(plain, fps25, u"N/A"_s) << qint64(5) << qsizetype(0)
                                     << QStringList{u"The clip's length cannot be read."_s};
        // An empty answer must give messages and not a crash. Subtitles are not mentioned, because
        // none were asked for and none were found.
        QTest::addRow("nothing at all")
            << QJsonObject() << qint64(5) << qsizetype(0)
            << QStringList{u"The clip has no video although the source has."_s,
                           u"The clip has no sound although the source has."_s,
                           u"The clip's length cannot be read."_s};
    }
    void clipMismatches() {
        QFETCH(QJsonObject, answer);
        QFETCH(qint64, length);
        QFETCH(qsizetype, subtitles);
        QFETCH(QStringList, mismatches);
        // The middle value is true for all rows, so a clip without a sound stream is a mismatch
        // throughout this table.
        QCOMPARE(tessaro::clipMismatches(answer, {length, true, subtitles}), mismatches);
    }

    void outputNames() {
        const ClipRequest clip = request(90, 150);
        // Number 0 leaves the name without a suffix; higher numbers are appended after an
        // underscore. The range is the request's start and end in seconds.
        QCOMPARE(outputFileName(clip, 0), u"abcdefghijk_90-150.mkv"_s);
        QCOMPARE(outputFileName(clip, 1), u"abcdefghijk_90-150_1.mkv"_s);
        QCOMPARE(outputFileName(clip, 12), u"abcdefghijk_90-150_12.mkv"_s);
        // The partial name takes the last part of the work folder's path, so two runs cutting the
        // same range into one folder get different partial files as long as their work folders are
        // named differently.
        QCOMPARE(partialClipName(clip, u"/tmp/yt-clip-abcd1234"_s),
                 u".abcdefghijk_90-150.mkv.partial-yt-clip-abcd1234"_s);
    }

    // A clip gets its name in one step that never replaces what holds the name already.
    void renameNeverReplaces_data() {
        QTest::addColumn<QString>("taken"); // what stands under the name beforehand
        QTest::addRow("free") << QString();
        QTest::addRow("a file") << u"file"_s;
        // QFileInfo::exists() follows the link and says no when its target is missing, so a check
        // by that alone would take this name for free.
        QTest::addRow("a dangling link") << u"link"_s;
        QTest::addRow("a folder") << u"folder"_s;
    }
    void renameNeverReplaces() {
        QFETCH(QString, taken);
        QTemporaryDir dir;
        const QString from = dir.filePath(u".clip.partial"_s);
        const QString to = dir.filePath(u"clip.mkv"_s);
        QFile partial(from);
        QVERIFY(partial.open(QIODevice::WriteOnly));
        partial.write("clip");
        // Closing writes the buffered bytes out, and on Windows a file that is still open may
        // refuse to be renamed.
        partial.close();
        if (taken == u"file"_s) {
            QFile existing(to);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("theirs");
        } else if (taken == u"link"_s) {
            QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), to));
        } else if (taken == u"folder"_s) {
            QVERIFY(QDir(dir.path()).mkdir(u"clip.mkv"_s));
        }

        const bool renamed = fileWork::renameWithoutReplacing(from, to);
        QCOMPARE(renamed, taken.isEmpty());
        // The partial file is gone exactly when the rename succeeded. After a refusal it must
        // still be there, or the finished clip would be lost.
        QCOMPARE(QFileInfo::exists(from), !renamed);
        if (renamed) {
            QFile clip(to);
            QVERIFY(clip.open(QIODevice::ReadOnly));
            QCOMPARE(clip.readAll(), QByteArray("clip"));
        } else if (taken == u"file"_s) {
            // A refusal alone is not enough: the file that held the name must keep its own bytes.
            QFile existing(to);
            QVERIFY(existing.open(QIODevice::ReadOnly));
            QCOMPARE(existing.readAll(), QByteArray("theirs"));
        } else if (taken == u"link"_s) {
            // isSymLink() looks at the link itself, so it holds although the target does not
            // exist.
            QVERIFY(QFileInfo(to).isSymLink());
        }
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestClipCommands)
#include "test_clip_commands.moc"
