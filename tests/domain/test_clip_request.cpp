/*
 * Checks how ClipRequest::parse turns the raw text of the form into a request, or refuses it with
 * a FormatFailure carrying the message to show. Most tests are tables: a slot ending in _data adds
 * the rows, and Qt Test runs the slot of the same name once per row. Rows pass through fields,
 * which fills the form, and then either straight to parse or through failureOf, which turns a
 * refusal into text. The folder tests also change the current directory, which belongs to the
 * whole process, and put it back.
 */
#include "domain/clip_request.h"
#include "support/failures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Eleven characters with both letter cases, digits, an underscore and a hyphen, so an ID that
// loses its case or a symbol on the way no longer compares equal.
const QString id = u"aBc123_-XyZ"_s;
const QString otherId = u"Zz9_Qq8-Rr7"_s;
// The link form that url() must give back. It is joined from id during start-up, and the constants
// of one file are initialised in order, so id has to stay above it.
const QString watchUrl = u"https://www.youtube.com/watch?v="_s + id;
const QString timeForms = u" must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s."_s;

// The folder has a usable default so that tests about links and times can't fail on it. Quality
// and subtitles keep the defaults of Fields until a test sets them.
ClipRequest::Fields fields(QString url, QString start, QString end, QString folder = u"/clips"_s) {
    ClipRequest::Fields f;
    f.url = std::move(url);
    f.start = std::move(start);
    f.end = std::move(end);
    f.outputDirectory = std::move(folder);
    return f;
}

// An accepted request gives an empty string, which matches none of the expected messages, so a row
// that should be refused fails if parse lets it through. Only FormatFailure is caught; another
// exception is not taken for a refusal.
QString failureOf(const ClipRequest::Fields &f) {
    try {
        (void)ClipRequest::parse(f);
    } catch (const FormatFailure &failure) {
        return failure.message();
    }
    return {};
}

} // namespace

class TestClipRequest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsTheRequest() {
        // The padding around the link and folder must go, and the missing scheme is allowed. The
        // link's t=5 gives way to the start field, 1:00 or 60 seconds, and 1:02:03 is 3600 + 120 +
        // 3 = 3723.
        ClipRequest::Fields f = fields(u" youtu.be/"_s + id + u"?t=5 "_s, u"1:00"_s, u"1:02:03"_s,
                                       u"  /home/me/Clips/  "_s);
        f.quality = VideoQuality::p720;
        const ClipRequestPtr request = ClipRequest::parse(f);
        QCOMPARE(request->videoId(), id);
        QCOMPARE(request->url(), watchUrl);
        QCOMPARE(request->startSeconds(), 60);
        QCOMPARE(request->endSeconds(), 3723);
        QCOMPARE(request->outputDirectory(), QDir::toNativeSeparators(u"/home/me/Clips"_s));
        QCOMPARE(request->quality(), VideoQuality::p720);
        QVERIFY(!request->includeSubtitles());
        QVERIFY(request->subtitleTracks().isEmpty());
    }

    void times_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // The rows must stream qint64 values, as Qt Test checks each value against the type of its
        // column and a plain int would not match.
        QTest::addColumn<qint64>("startSeconds");
        QTest::addColumn<qint64>("endSeconds");
        QTest::addRow("blank start takes the link's t")
            << watchUrl + u"&t=90"_s << QString() << u"2:00"_s << qint64(90) << qint64(120);
        QTest::addRow("blank start without a timestamp is 0")
            << watchUrl << u"   "_s << u"2:00"_s << qint64(0) << qint64(120);
        QTest::addRow("start field wins over the link's t")
            << watchUrl + u"&t=90"_s << u"10"_s << u"2:00"_s << qint64(10) << qint64(120);
        // A time field also takes a link and uses its timestamp, provided it names the same video.
        QTest::addRow("end from the same video's link")
            << watchUrl << u"0"_s << u"https://youtu.be/"_s + id + u"?t=120"_s << qint64(0)
            << qint64(120);
        QTest::addRow("start from a link, end as a time")
            << watchUrl << u"youtube.com/watch?v="_s + id + u"#t=1m"_s << u"90"_s << qint64(60)
            << qint64(90);
        // 2147483647 is the largest signed 32-bit value and is still accepted as a time.
        QTest::addRow("end at the largest time")
            << watchUrl << QString() << u"2147483647"_s << qint64(0) << qint64(2147483647);
        // 59 and 1:00, which is 60, differ by the smallest step between whole seconds, so this is
        // the shortest clip that passes.
        QTest::addRow("one second long")
            << watchUrl << u"59"_s << u"1:00"_s << qint64(59) << qint64(60);
    }
    void times() {
        QFETCH(QString, url);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(qint64, startSeconds);
        QFETCH(qint64, endSeconds);
        const ClipRequestPtr request = ClipRequest::parse(fields(url, start, end));
        QCOMPARE(request->startSeconds(), startSeconds);
        QCOMPARE(request->endSeconds(), endSeconds);
    }

    // The form shows the first failure in field order.
    void failures_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        const QString linkForm =
            u"Use a YouTube watch, youtu.be, shorts, live, or embed video URL."_s;
        // All four fields are wrong here and the link must win. Later rows pin the rest of the
        // order: start, end, their comparison, then the folder.
        QTest::addRow("bad link before everything else")
            << u"https://example.org/watch?v="_s + id << u"x"_s << QString() << QString()
            << u"Enter a valid YouTube video URL."_s;
        QTest::addRow("link without a video")
            << u"youtube.com/feed"_s << u"0"_s << u"10"_s << u"/clips"_s << linkForm;
        // The link's timestamp is checked even though the start field, 0, would have replaced it.
        QTest::addRow("bad link timestamp even with a start")
            << watchUrl + u"&t=abc"_s << u"0"_s << u"10"_s << u"/clips"_s
            << u"URL timestamp"_s + timeForms;
        QTest::addRow("bad start before a blank end")
            << watchUrl << u"soon"_s << QString() << u"/clips"_s << u"Start"_s + timeForms;
        QTest::addRow("blank end") << watchUrl << u"0"_s << QString() << u"/clips"_s
                                   << u"Enter an end time for the clip."_s;
        QTest::addRow("white-space end") << watchUrl << QString() << u" \t"_s << u"/clips"_s
                                         << u"Enter an end time for the clip."_s;
        // Seconds after a colon stop at 59; 1:60 is refused, not carried over to 2:00.
        QTest::addRow("bad end") << watchUrl << u"0"_s << u"1:60"_s << u"/clips"_s
                                 << u"End"_s + timeForms;
        QTest::addRow("start link to another video")
            << watchUrl << u"youtu.be/"_s + otherId + u"?t=5"_s << u"10"_s << u"/clips"_s
            << u"Start URL must refer to the source video."_s;
        QTest::addRow("end link to another video")
            << watchUrl << u"0"_s << u"https://youtu.be/"_s + otherId + u"?t=120"_s << u"/clips"_s
            << u"End URL must refer to the source video."_s;
        QTest::addRow("end link without a timestamp")
            << watchUrl << u"0"_s << u"https://youtu.be/"_s + id << u"/clips"_s
            << u"End URL needs a timestamp (for example, t=90)."_s;
        QTest::addRow("start equals end") << watchUrl << u"5:00"_s << u"5:00"_s << u"/clips"_s
                                          << u"End time must be later than start time."_s;
        QTest::addRow("start after end") << watchUrl << u"10"_s << u"9"_s << u"/clips"_s
                                         << u"End time must be later than start time."_s;
        // The start falls back to the link's 90, which is past 1:00, so the comparison must use
        // the resolved start and not the blank field.
        QTest::addRow("link's t after the end")
            << watchUrl + u"&t=90"_s << QString() << u"1:00"_s << u"/clips"_s
            << u"End time must be later than start time."_s;
        QTest::addRow("end of zero") << watchUrl << QString() << u"0"_s << u"/clips"_s
                                     << u"End time must be later than start time."_s;
        QTest::addRow("times checked before the folder")
            << watchUrl << u"9"_s << u"9"_s << QString()
            << u"End time must be later than "
               u"start time."_s;
        QTest::addRow("blank folder")
            << watchUrl << u"0"_s << u"10"_s << QString() << u"Choose a valid output directory."_s;
        QTest::addRow("white-space folder")
            << watchUrl << u"0"_s << u"10"_s << u" \t\n"_s << u"Choose a valid output directory."_s;
        // C file functions stop reading a path at NUL, so such text could name a folder other than
        // the one given.
        QTest::addRow("NUL in the folder")
            << watchUrl << u"0"_s << u"10"_s << u"/clips"_s + QChar(u'\0') + u"x"_s
            << u"Choose a valid output directory."_s;
    }
    void failures() {
        QFETCH(QString, url);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QCOMPARE(failureOf(fields(url, start, end, folder)), message);
    }

    void outputFolder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // relative to the current directory unless absolute
#ifdef Q_OS_WIN
        QTest::addRow("parent folded, trailing separator dropped")
            << u"  C:\\Clips\\..\\Out\\  "_s << u"C:\\Out"_s;
        QTest::addRow("forward slashes become backslashes")
            << u"C:/Clips//a/./b"_s << u"C:\\Clips\\a\\b"_s;
        QTest::addRow("drive root kept") << u"C:\\"_s << u"C:\\"_s;
#else
        QTest::addRow("parent folded, trailing separator dropped")
            << u"  /clips/../out/  "_s << u"/out"_s;
        QTest::addRow("duplicate separators and single dots")
            << u"/clips//a/./b///"_s << u"/clips/a/b"_s;
        // The root's own separator is not a trailing one to drop; without it the path would be
        // empty.
        QTest::addRow("root kept") << u"/"_s << u"/"_s;
        QTest::addRow("parents above the root") << u"/../../clips/.."_s << u"/"_s;
        QTest::addRow("parent above the root, then a folder") << u"/../clips"_s << u"/clips"_s;
#endif
        QTest::addRow("relative") << u"clips/today"_s << u"clips/today"_s;
        QTest::addRow("relative with dots") << u"./a/../b/"_s << u"b"_s;
        // The empty expectation becomes the current directory itself in outputFolder, where
        // cleanPath drops the slash that was added.
        QTest::addRow("the current directory") << u"."_s << QString();
        QTest::addRow("no home expansion") << u"~"_s << u"~"_s;
    }
    void outputFolder() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(scratch.path()));
        // Read back from the system because the temporary path may run through a symbolic link, in
        // which case the two spellings differ.
        const QString current = QDir::currentPath();
        const QString folder =
            ClipRequest::parse(fields(watchUrl, u"0"_s, u"1"_s, text))->outputDirectory();
        // Restored before the comparison, since a failing QCOMPARE returns from the slot at once
        // and later tests would inherit the scratch directory.
        QVERIFY(QDir::setCurrent(previous));
        const QString wanted =
            QDir::isAbsolutePath(expected) ? expected : QDir::cleanPath(current + u'/' + expected);
        QCOMPARE(folder, QDir::toNativeSeparators(wanted));
    }

#ifndef Q_OS_WIN
    // A removed current directory reads as empty; a relative folder must not land under the root.
    void relativeFolderWithoutCurrentDirectory() {
        const QString previous = QDir::currentPath();
        {
            // Leaving this block destroys scratch and removes its directory while the process is
            // still in it. Windows does not allow that, hence the guard around this test.
            QTemporaryDir scratch;
            QVERIFY(QDir::setCurrent(scratch.path()));
        }
        QCOMPARE(failureOf(fields(watchUrl, u"0"_s, u"1"_s, u"clips"_s)),
                 u"Choose a valid output directory."_s);
        const QString absolute =
            ClipRequest::parse(fields(watchUrl, u"0"_s, u"1"_s, u"/clips"_s))->outputDirectory();
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(absolute, u"/clips"_s);
    }
#endif

    void subtitleTracks_data() {
        QTest::addColumn<bool>("includeSubtitles");
        QTest::addColumn<SubtitleTrackList>("given");
        QTest::addColumn<QStringList>("expectedIds");
        QTest::addColumn<QStringList>("expectedNames");
        // en and enAgain share kind and code and differ in name; enAuto shares code and name with
        // en but not the kind. Only the first pair counts as duplicates.
        const SubtitleTrack en(u"en"_s, u"English"_s, SubtitleKind::manual);
        const SubtitleTrack enAgain(u"en"_s, u"English (US)"_s, SubtitleKind::manual);
        const SubtitleTrack enAuto(u"en"_s, u"English"_s, SubtitleKind::automatic);
        const SubtitleTrack de(u"de"_s, u"German"_s, SubtitleKind::translated);
        QTest::addRow("switch off drops the tracks")
            << false << SubtitleTrackList{en, de} << QStringList() << QStringList();
        QTest::addRow("switch on keeps the order")
            << true << SubtitleTrackList{de, en} << QStringList{u"translated:de"_s, u"manual:en"_s}
            << QStringList{u"German"_s, u"English"_s};
        // Of five tracks three remain: enAgain and the final en repeat manual:en. The name
        // English, not English (US), shows that the first one was kept.
        QTest::addRow("duplicates kept once, first occurrence wins")
            << true << SubtitleTrackList{en, enAuto, enAgain, de, en}
            << QStringList{u"manual:en"_s, u"automatic:en"_s, u"translated:de"_s}
            << QStringList{u"English"_s, u"English"_s, u"German"_s};
        QTest::addRow("switch on without tracks")
            << true << SubtitleTrackList() << QStringList() << QStringList();
    }
    void subtitleTracks() {
        QFETCH(bool, includeSubtitles);
        QFETCH(SubtitleTrackList, given);
        QFETCH(QStringList, expectedIds);
        QFETCH(QStringList, expectedNames);
        ClipRequest::Fields f = fields(watchUrl, u"0"_s, u"1"_s);
        f.includeSubtitles = includeSubtitles;
        f.subtitleTracks = given;
        const ClipRequestPtr request = ClipRequest::parse(f);
        QCOMPARE(request->includeSubtitles(), includeSubtitles);
        QStringList ids;
        QStringList names;
        // IDs and names are compared separately because track equality ignores the name and could
        // not tell which duplicate survived.
        for (const SubtitleTrack &track : request->subtitleTracks()) {
            ids.append(track.id());
            names.append(track.name());
        }
        QCOMPARE(ids, expectedIds);
        QCOMPARE(names, expectedNames);
    }

    void everyQualityPassesThrough() {
        for (const VideoQuality quality : allVideoQualities) {
            ClipRequest::Fields f = fields(watchUrl, u"0"_s, u"1"_s);
            f.quality = quality;
            QCOMPARE(ClipRequest::parse(f)->quality(), quality);
        }
    }
};

} // namespace tessaro

// Runs on a QCoreApplication, without a display. The .moc include after it is needed because a
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tessaro::TestClipRequest)
#include "test_clip_request.moc"
