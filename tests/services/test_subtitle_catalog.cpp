// The catalog end to end: the fake yt-dlp writes the metadata file, the catalog lists its tracks.
#include "services/ytdlp/subtitle_catalog.h"
#include "services/ytdlp/yt_dlp.h"

#include "fake_tools.h"
#include "support/failures.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

const QString videoUrl = u"https://www.youtube.com/watch?v=aB3dE5gH7jK"_s;
const QString otherVideoUrl = u"https://www.youtube.com/watch?v=Zz9yX8wV7uT"_s;
// Already holds a query, so further parameters are appended with an ampersand.
const QString captionsBase = u"https://www.youtube.com/api/timedtext?v=aB3dE5gH7jK&caps=asr"_s;

// Builds the scenario action that makes the fake yt-dlp write one file. The text travels as a JSON
// string and is not parsed here, which lets the failure rows hand over broken JSON.
QJsonObject writeMetadata(const QString &json) {
    return QJsonObject{{u"files"_s, QJsonArray{QJsonObject{{u"name"_s, u"metadata.info.json"_s},
                                                           {u"text"_s, json}}}}};
}

// Depends on TESSARO_SOURCE_DIR in the environment. Without it the path begins at /tests, the open
// fails and qFatal ends the whole run, not just one row.
QString readFixture(const QString &name) {
    QFile file(qEnvironmentVariable("TESSARO_SOURCE_DIR") + u"/tests/services/fixtures/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return QString::fromUtf8(file.readAll());
}

// Flattens a track to a line such as manual:en|English and keeps the list's order, so one
// comparison covers kind, code, shown name and sorting.
QStringList summary(const SubtitleTrackList &tracks) {
    QStringList lines;
    for (const SubtitleTrack &track : tracks)
        lines.append(track.id() + u'|' + track.name());
    return lines;
}

// One line per failure: its kind and what a caller can see of it.
QString failureSummary(const std::exception_ptr &error) {
    // The error must not be null, since rethrowing a null exception_ptr is undefined. Handlers are
    // tried from the top, so one for a base class has to stay below those for its derived classes;
    // std::exception therefore comes last.
    try {
        std::rethrow_exception(error);
    } catch (const ToolFailure &failure) {
        return u"ToolFailure|"_s + failure.label() + u'|' + failure.message();
    } catch (const TimeoutFailure &failure) {
        // The limit is part of the line: one second reads 0:00:01.000000.
        return u"TimeoutFailure|"_s + TimeoutFailure::formatDuration(failure.duration()) + u'|' +
               failure.message();
    } catch (const FileSystemFailure &failure) {
        // The folder part of the path is dropped because its name differs with each load and could
        // not be written into a table.
        return u"FileSystemFailure|"_s + QFileInfo(failure.path()).fileName();
    } catch (const StateFailure &failure) {
        return u"StateFailure|"_s + failure.message();
    } catch (const FormatFailure &failure) {
        return u"FormatFailure|"_s + failure.message();
    } catch (const std::exception &failure) {
        return u"other|"_s + QString::fromUtf8(failure.what());
    }
}

// Stops at the first step that fails: opening, writing every byte, or adding the owner's right to
// execute to the permissions the file already has.
bool writeExecutable(const QString &path, const QByteArray &text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
           file.setPermissions(file.permissions() | QFile::ExeOwner);
}

} // namespace

// Every test gets its own root folder and a TMPDIR below it, so what a load leaves behind can be
// listed without meeting folders of other programs or tests.
class TestSubtitleCatalog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<test::FakeTools> m_fake;
    // A null value means TMPDIR was not set at all, which differs from set but empty. In that case
    // cleanup removes the variable instead of setting it.
    QByteArray m_savedTmpdir;
    QString m_tempPath;

    // On Unix QDir::tempPath follows TMPDIR. The last comparison proves that the redirection took
    // hold; without it leftoverFolders would search the wrong place, find nothing and let its
    // checks pass for no reason. A test may call this again to replace the folder chosen by init.
    void useTemporaryFolder(const QString &name) {
        m_tempPath = m_root->filePath(name);
        QVERIFY(QDir().mkpath(m_tempPath));
        qputenv("TMPDIR", QFile::encodeName(m_tempPath));
        QCOMPARE(QDir::tempPath(), m_tempPath);
    }

    // Files are included because a listing's lock is looked for along with its folder. QDir sorts
    // by name by default, so a folder comes before the lock whose name extends it, and
    // disposeMidLoad relies on that order.
    [[nodiscard]] QStringList leftoverFolders() const {
        return QDir(m_tempPath)
            .entryList({u"tessaro-catalog-*"_s}, QDir::Dirs | QDir::Files | QDir::Hidden);
    }

    // Starts a load and drives it to its end in one step. Tests that must act while it runs call
    // catalog.load themselves and hand the task to runTask later.
    test::Outcome<SubtitleTrackList> load(SubtitleCatalog &catalog, const QString &url) {
        return test::runTask(catalog.load(url), 20000);
    }

private Q_SLOTS:
    void init() {
        m_savedTmpdir = qgetenv("TMPDIR");
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_fake = std::make_unique<test::FakeTools>();
        useTemporaryFolder(u"tmp"_s);
    }

    void cleanup() {
        m_fake.reset();
        m_root.reset();
        if (m_savedTmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmpdir);
    }

    void tracks_data() {
        // Without a name the member is left out altogether, not written as an empty text. The
        // two-argument arg fills both places in one pass, so a percent sign in the address is not
        // taken for a placeholder.
        const auto vtt = [](const QString &url, const QString &name = {}) {
            return u"{\"ext\":\"vtt\",\"url\":\"%1\"%2}"_s.arg(
                url, name.isEmpty() ? QString() : u",\"name\":\"%1\""_s.arg(name));
        };
        const QString en = captionsBase + u"&lang=en&fmt=vtt"_s;
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("neither table")
            << u"{\"id\":\"aB3dE5gH7jK\",\"title\":\"t\"}"_s << QStringList();
        QTest::addRow("only srv3 and json3")
            << u"{\"subtitles\":{\"en\":[{\"ext\":\"srv3\",\"url\":\"https://a/1\",\"name\":"
               "\"English\"},{\"ext\":\"json3\",\"url\":\"https://a/2\",\"name\":\"English\"}]}}"_s
            << QStringList();
        // The same code in both tables gives two tracks. Dropping the "(Original)" ending leaves
        // them with equal names and codes, so the kind decides and manual comes first.
        QTest::addRow("English and English (Original)")
            << u"{\"subtitles\":{\"en\":[%1]},\"automatic_captions\":{\"en\":[%2]}}"_s.arg(
                   vtt(u"https://a/manual"_s, u"English"_s), vtt(en, u"English (Original)"_s))
            << QStringList{u"manual:en|English"_s, u"automatic:en|English"_s};
        // The shared address marks both entries as one track: the plain en disappears and en-orig
        // stays, under a name without its ending.
        QTest::addRow("en-orig and en at the same address")
            << u"{\"automatic_captions\":{\"en-orig\":[%1],\"en\":[%2]}}"_s.arg(
                   vtt(en, u"English (Original)"_s), vtt(en, u"English"_s))
            << QStringList{u"automatic:en-orig|English"_s};
        // The added tlang=en makes the addresses differ, so both tracks stay. It equals lang=en,
        // so en is no translation, and with equal names the shorter code sorts first.
        QTest::addRow("en-orig and en at different addresses")
            << u"{\"automatic_captions\":{\"en-orig\":[%1],\"en\":[%2]}}"_s.arg(
                   vtt(en, u"English (Original)"_s), vtt(en + u"&tlang=en"_s, u"English"_s))
            << QStringList{u"automatic:en|English"_s, u"automatic:en-orig|English"_s};
        // The parameters stand in the other order here: their values are compared, de against en,
        // not their places.
        QTest::addRow("tlang differs from lang")
            << u"{\"automatic_captions\":{\"de\":[%1]}}"_s.arg(
                   vtt(captionsBase + u"&tlang=de&lang=en"_s, u"German"_s))
            << QStringList{u"translated:de|German"_s};
        QTest::addRow("tlang equals lang")
            << u"{\"automatic_captions\":{\"en\":[%1]}}"_s.arg(
                   vtt(captionsBase + u"&tlang=en&lang=en"_s, u"English"_s))
            << QStringList{u"automatic:en|English"_s};
        // With no lang to compare against, a tlang by itself is enough to count as a translation.
        QTest::addRow("tlang without lang") << u"{\"automatic_captions\":{\"fr\":[%1]}}"_s.arg(
                                                   vtt(captionsBase + u"&tlang=fr"_s, u"French"_s))
                                            << QStringList{u"translated:fr|French"_s};
        // The code stands in for a missing name, after losing an "-orig" ending: en-orig shows as
        // en, while pt-BR stays whole.
        QTest::addRow("nameless format")
            << u"{\"automatic_captions\":{\"en-orig\":[%1]},\"subtitles\":{\"pt-BR\":[%2]}}"_s.arg(
                   vtt(en), vtt(u"https://a/pt"_s))
            << QStringList{u"automatic:en-orig|en"_s, u"manual:pt-BR|pt-BR"_s};
        // Both entries have a usable vtt address, so it is the code alone that keeps them out of
        // the list.
        QTest::addRow("live_chat")
            << u"{\"subtitles\":{\"live_chat\":[%1]},\"automatic_captions\":{\"live_chat\":[%1]}}"_s
                   .arg(vtt(u"https://a/chat"_s, u"Chat"_s))
            << QStringList();
        // Translated last; the rest by lower-cased name, then code, then kind, all by character
        // code: "abkhaz" joins the capitals, "Österreichisch" goes after "Zulu".
        QTest::addRow("sort")
            << u"{\"subtitles\":{\"zu\":[%1],\"de-AT\":[%2],\"en-GB\":[%3],\"en\":[%3],\"ab\":[%4]}"
               u","
               "\"automatic_captions\":{\"de\":[%5],\"af\":[%6],\"en\":[%7]}}"_s.arg(
                   vtt(u"https://a/zu"_s, u"Zulu"_s), vtt(u"https://a/at"_s, u"Österreichisch"_s),
                   vtt(u"https://a/en"_s, u"English"_s), vtt(u"https://a/ab"_s, u"abkhaz"_s),
                   vtt(captionsBase + u"&lang=en&tlang=de"_s, u"German"_s),
                   vtt(captionsBase + u"&lang=en&tlang=af"_s, u"Afrikaans"_s),
                   vtt(en, u"English"_s))
            << QStringList{u"manual:ab|abkhaz"_s,        u"manual:en|English"_s,
                           u"automatic:en|English"_s,    u"manual:en-GB|English"_s,
                           u"manual:zu|Zulu"_s,          u"manual:de-AT|Österreichisch"_s,
                           u"translated:af|Afrikaans"_s, u"translated:de|German"_s};
        // The translated codes look unsorted, with zh-Hans ahead of fr, because the name is the
        // first key: Chinese comes before French.
        QTest::addRow("real-shaped metadata")
            << readFixture(u"metadata-real.json"_s)
            << QStringList{u"manual:en|English"_s,
                           u"automatic:en-orig|English"_s,
                           u"manual:de-DE|German (Germany)"_s,
                           u"translated:af|Afrikaans"_s,
                           u"translated:ar|Arabic"_s,
                           u"translated:zh-Hans|Chinese (Simplified)"_s,
                           u"translated:zh-Hant|Chinese (Traditional)"_s,
                           u"translated:fr|French"_s,
                           u"translated:de|German"_s,
                           u"translated:ja|Japanese"_s,
                           u"translated:ko|Korean"_s,
                           u"translated:ru|Russian"_s,
                           u"translated:es|Spanish"_s,
                           u"translated:sv|Swedish"_s};
    }
    void tracks() {
        QFETCH(QString, metadata);
        QFETCH(QStringList, expected);
        m_fake->setScenario(QJsonObject{{u"metadata"_s, writeMetadata(metadata)}});
        SubtitleCatalog catalog(m_fake->tools());
        const auto outcome = load(catalog, videoUrl);
        // Reports the exception itself; the check of the value below would just say that there is
        // none.
        if (outcome.error)
            QFAIL(qPrintable(failureSummary(outcome.error)));
        QVERIFY(outcome.value);
        QCOMPARE(summary(*outcome.value), expected);
        // The metadata folder and its lock must be gone after success too, not just after the
        // failures tested below.
        QCOMPARE(leftoverFolders(), QStringList());
    }

    // The folder's "%" reaches yt-dlp doubled, and the file it writes is still found.
    void argumentsAndPercentInTemporaryFolder() {
        // yt-dlp reads the value of --output as a template in which a percent sign opens a field,
        // so a literal one has to be written twice.
        useTemporaryFolder(u"100% temp"_s);
        m_fake->setScenario(QJsonObject{
            {u"metadata"_s,
             writeMetadata(
                 u"{\"subtitles\":{\"en\":[{\"ext\":\"vtt\",\"url\":\"https://a/en\"}]}}"_s)},
            {u"browserProfiles"_s, QJsonArray{u"chrome"_s}}});
        // Held outside the catalog as well, so that the cookies set further down reach the loads
        // of this same catalog.
        const auto ytDlp = std::make_shared<YtDlp>(m_fake->tools());
        SubtitleCatalog catalog(ytDlp);
        // The link lacks a scheme and carries a start time. The expected arguments end in
        // videoUrl, which shows that it is rewritten before yt-dlp sees it.
        const auto outcome = load(catalog, u"youtu.be/aB3dE5gH7jK?t=42"_s);
        if (outcome.error)
            QFAIL(qPrintable(failureSummary(outcome.error)));
        QCOMPARE(summary(*outcome.value), QStringList{u"manual:en|en"_s});

        const QList<QStringList> calls = m_fake->calls();
        QCOMPARE(calls.size(), 1);
        const QStringList arguments = calls.first();
        const qsizetype outputAt = arguments.indexOf(u"--output"_s);
        QVERIFY(outputAt > 0 && outputAt + 1 < arguments.size());
        const QString outputTemplate = arguments.at(outputAt + 1);
        // The part after "tessaro-catalog-" varies, so the template is matched by shape. For the
        // metadata yt-dlp fills the ext field with info.json, which gives metadata.info.json, the
        // name the fake writes.
        const QRegularExpression shape(
            u"^"_s + QRegularExpression::escape(m_root->filePath(u"100%% temp"_s)) +
            u"/tessaro-catalog-[^/%]+/metadata\\.%\\(ext\\)s$"_s);
        QVERIFY2(shape.match(outputTemplate).hasMatch(), qPrintable(outputTemplate));

        // The whole list is compared, order included. The "--" before the link ends the options,
        // so what follows is not read as one.
        QStringList expected = m_fake->tools().ytDlpArguments();
        expected << u"--no-playlist"_s << u"--skip-download"_s << u"--write-info-json"_s
                 << u"--no-write-subs"_s << u"--no-write-auto-subs"_s << u"--socket-timeout"_s
                 << u"30"_s << u"--retries"_s << u"1"_s << u"--output"_s << outputTemplate
                 << u"--"_s << videoUrl;
        QCOMPARE(arguments, expected);
        QCOMPARE(leftoverFolders(), QStringList());

        // With the user's cookies they follow the common arguments; the rest stays as it was.
        ytDlp->setCookies(CookieSource::fromBrowser(u"chrome"_s));
        const auto withCookies = load(catalog, u"youtu.be/aB3dE5gH7jK?t=42"_s);
        QVERIFY(!withCookies.error);
        QStringList cookied = m_fake->calls().last();
        // With n common arguments the cookie pair sits at n and n + 1. Once it is removed,
        // positions agree with the expected list again, which is why an index found there can be
        // used on this one.
        const qsizetype common = m_fake->tools().ytDlpArguments().size();
        QCOMPARE(cookied.mid(common, 2), (QStringList{u"--cookies-from-browser"_s, u"chrome"_s}));
        cookied.remove(common, 2);
        cookied[expected.indexOf(outputTemplate)] = outputTemplate; // a new folder per load
        QCOMPARE(cookied, expected);
    }

    void failuresLeaveNoFolder_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QJsonObject>("action");
        QTest::addColumn<bool>("missingTool");
        QTest::addColumn<QString>("expected"); // {yt-dlp} stands for the executable's path

        const QString label = u"Unable to load subtitle choices. Retry this video."_s;
        QTest::addRow("not a video link")
            << u"https://example.com/watch?v=aB3dE5gH7jK"_s << QJsonObject() << false
            << u"FormatFailure|Enter a valid YouTube video URL."_s;
        // Neither the stdout line nor the line break at the end of stderr turns up in the expected
        // message.
        QTest::addRow("yt-dlp fails")
            << videoUrl
            << QJsonObject{{u"exitCode"_s, 1},
                           {u"stdout"_s, QJsonArray{u"[youtube] aB3dE5gH7jK: Downloading"_s}},
                           {u"stderr"_s, u"ERROR: [youtube] aB3dE5gH7jK: Video unavailable\n"_s}}
            << false
            << u"ToolFailure|"_s + label + u"|ERROR: [youtube] aB3dE5gH7jK: Video unavailable"_s;
        // With nothing on stderr to quote, the message falls back to the exit code.
        QTest::addRow("yt-dlp fails silently")
            << videoUrl << QJsonObject{{u"exitCode"_s, 3}} << false
            << u"ToolFailure|"_s + label + u"|Process exited with code 3."_s;
        // When the program cannot even start, the label is its path and not the usual phrase.
        QTest::addRow("yt-dlp missing")
            << videoUrl << QJsonObject() << true << u"ToolFailure|{yt-dlp}|"_s;
        QTest::addRow("time-out")
            << videoUrl << QJsonObject{{u"hang"_s, true}} << false
            << u"TimeoutFailure|0:00:01.000000|{yt-dlp} did not respond in time."_s;
        // With an empty action the fake writes nothing, so the failure comes from looking for the
        // file and not from the process.
        QTest::addRow("no metadata file")
            << videoUrl << QJsonObject() << false << u"FileSystemFailure|metadata.info.json"_s;
        QTest::addRow("metadata is not JSON")
            << videoUrl << writeMetadata(u"{\"subtitles\": {"_s) << false << u"FormatFailure|"_s;
        QTest::addRow("metadata is a list")
            << videoUrl << writeMetadata(u"[{\"subtitles\":{}}]"_s) << false
            << u"FormatFailure|Invalid subtitle metadata. Retry this video."_s;
        // The root is an object here, unlike in the row above, so the message is the one for a
        // table of the wrong type.
        QTest::addRow("captions are a list")
            << videoUrl << writeMetadata(u"{\"subtitles\":{},\"automatic_captions\":[]}"_s) << false
            << u"FormatFailure|Invalid subtitle catalog. Retry this video."_s;
    }
    void failuresLeaveNoFolder() {
        QFETCH(QString, url);
        QFETCH(QJsonObject, action);
        QFETCH(bool, missingTool);
        QFETCH(QString, expected);
        m_fake->setScenario(QJsonObject{{u"metadata"_s, action}});
        // The folder no-tools is never created, so no executable can be found in it.
        const BundledTools tools =
            missingTool ? BundledTools(m_root->filePath(u"no-tools"_s)) : m_fake->tools();
        // Must use this row's own tools, since the path differs between the fake and the missing
        // folder.
        expected.replace(u"{yt-dlp}"_s, tools.executable(u"yt-dlp"_s));

        SubtitleCatalog catalog(tools);
        // Far below the limit load gives runTask, so a hanging yt-dlp is ended by the catalog's
        // own time-out and the row sees a TimeoutFailure.
        catalog.setTimeLimit(1s);
        const auto outcome = load(catalog, url);
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        const QString actual = failureSummary(outcome.error);
        if (expected.endsWith(u'|')) // the operating system's or the JSON reader's own words
            QVERIFY2(actual.startsWith(expected) && actual.size() > expected.size(),
                     qPrintable(actual));
        else
            QCOMPARE(actual, expected);
        QCOMPARE(catalog.activeProcessCount(), 0);
        QCOMPARE(leftoverFolders(), QStringList());
    }

    void disposeMidLoad() {
        m_fake->setScenario(QJsonObject{{u"metadata"_s, QJsonObject{{u"hang"_s, true}}}});
        SubtitleCatalog catalog(m_fake->tools());
        auto running = catalog.load(videoUrl);
        // Waits until the fake has recorded its call. Disposing earlier could stop the load before
        // a process exists, and the checks on a live process and folder would have nothing to see.
        QTRY_COMPARE(m_fake->calls().size(), 1);
        QCOMPARE(catalog.activeProcessCount(), 1);
        // The listing's folder and the lock that keeps a sweep away from it while it lasts.
        const QStringList live = leftoverFolders();
        QCOMPARE(live.size(), 2);
        QCOMPARE(live.value(1), live.value(0) + u".lock"_s);

        catalog.dispose();
        const auto outcome = test::runTask(std::move(running), 20000);
        QVERIFY(outcome.error);
        QCOMPARE(failureSummary(outcome.error), u"StateFailure|Processing was stopped."_s);
        QCOMPARE(catalog.activeProcessCount(), 0);
        QCOMPARE(leftoverFolders(), QStringList());

        // A disposed catalog starts nothing.
        const auto later = load(catalog, videoUrl);
        // The text tells the two cases apart: a load refused at the start reports this one, while
        // a load stopped midway reports "Processing was stopped."
        QCOMPARE(failureSummary(later.error), u"StateFailure|Subtitle loading was stopped."_s);
        QCOMPARE(m_fake->calls().size(), 1);
        QCOMPARE(leftoverFolders(), QStringList());
    }

    // The task outlives the catalog that made it. Destroying the catalog has to end the load just
    // as dispose does, with the same message, and the folder must still be removed.
    void destroyCatalogMidLoad() {
        m_fake->setScenario(QJsonObject{{u"metadata"_s, QJsonObject{{u"hang"_s, true}}}});
        auto catalog = std::make_unique<SubtitleCatalog>(m_fake->tools());
        auto running = catalog->load(videoUrl);
        QTRY_COMPARE(m_fake->calls().size(), 1);

        catalog.reset();
        const auto outcome = test::runTask(std::move(running), 20000);
        QVERIFY(outcome.error);
        QCOMPARE(failureSummary(outcome.error), u"StateFailure|Processing was stopped."_s);
        QCOMPARE(leftoverFolders(), QStringList());
    }

    // The controller starts a new load when the link changes and lets the old one finish.
    void loadsSideBySide() {
        // One arg call fills both places, so each code also has an address of its own.
        const auto metadata = [](const QString &code) {
            return u"{\"subtitles\":{\"%1\":[{\"ext\":\"vtt\",\"url\":\"https://a/%1\"}]}}"_s.arg(
                code);
        };
        // A list of actions is handed out in the order of the calls: the first yt-dlp writes de,
        // the second fr.
        m_fake->setScenario(
            QJsonObject{{u"metadata"_s, QJsonArray{writeMetadata(metadata(u"de"_s)),
                                                   writeMetadata(metadata(u"fr"_s))}}});
        // Each yt-dlp, its work done, ends only when the test lets its video go: both run side
        // by side, and the second ends first.
        const QString tools = m_fake->toolsDirectory();
        // The fake moves aside and a script takes the name the catalog runs. The script passes its
        // arguments on, keeps the exit status, takes the last argument as the link and waits for a
        // file named after the text behind the link's last equals sign, such as
        // let-go-aB3dE5gH7jK.
        QVERIFY(QFile::rename(tools + u"/yt-dlp.exe"_s, tools + u"/fake-yt-dlp.exe"_s));
        QVERIFY(writeExecutable(tools + u"/yt-dlp.exe"_s,
                                "#!/bin/sh\n"
                                "tools=$(dirname \"$0\")\n"
                                "\"$tools/fake-yt-dlp.exe\" \"$@\"\n"
                                "status=$?\n"
                                "for url; do :; done\n"
                                "until [ -e \"$tools/let-go-${url##*=}\" ]; do sleep 0.05; done\n"
                                "exit $status\n"));
        // Creating the empty file is enough. The section call must cut the link just as the script
        // does, or the script would wait for a name that never appears.
        const auto letGo = [&tools](const QString &url) {
            return QFile(tools + u"/let-go-"_s + url.section(u'=', -1)).open(QIODevice::WriteOnly);
        };
        SubtitleCatalog catalog(m_fake->tools());

        auto first = catalog.load(videoUrl);
        // The first call must be recorded before the second load starts, since the order of calls
        // decides which metadata each one gets.
        QTRY_COMPARE(m_fake->calls().size(), 1);
        auto second = catalog.load(otherVideoUrl);
        QTRY_COMPARE(m_fake->calls().size(), 2);
        QCOMPARE(catalog.activeProcessCount(), 2);

        QVERIFY(letGo(otherVideoUrl));
        // Finishing the later load while the earlier one still waits shows that results are not
        // mixed up: fr comes back and one process remains.
        const auto secondOutcome = test::runTask(std::move(second), 20000);
        QVERIFY(!secondOutcome.error);
        QCOMPARE(summary(*secondOutcome.value), QStringList{u"manual:fr|fr"_s});
        QCOMPARE(catalog.activeProcessCount(), 1);
        QVERIFY(letGo(videoUrl));
        const auto firstOutcome = test::runTask(std::move(first), 20000);
        QVERIFY(!firstOutcome.error);
        QCOMPARE(summary(*firstOutcome.value), QStringList{u"manual:de|de"_s});

        const QList<QStringList> calls = m_fake->calls();
        QCOMPARE(calls.at(0).last(), videoUrl);
        QCOMPARE(calls.at(1).last(), otherVideoUrl);
        const auto output = [](const QStringList &arguments) {
            return arguments.at(arguments.indexOf(u"--output"_s) + 1);
        };
        // Separate output folders keep one load from overwriting the other's metadata or removing
        // it on finishing.
        QVERIFY(output(calls.at(0)) != output(calls.at(1)));
        QCOMPARE(catalog.activeProcessCount(), 0);
        QCOMPARE(leftoverFolders(), QStringList());
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestSubtitleCatalog)
#include "test_subtitle_catalog.moc"
