// The metadata file is outside input: malformed entries are skipped, broken files fail with their
// own messages, and nothing in a file can crash or stall the reader.
#include "services/ytdlp/subtitle_metadata.h"

#include "support/failures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// JSON written with single quotes, which read better in a C++ string.
QByteArray quoted(const char *json) {
    // Every single quote is replaced, so a value written this way cannot hold an apostrophe.
    return QByteArray(json).replace('\'', '"');
}

// Expected when the top level is not an object and when a file exceeds the size limit. The text
// below it belongs to a proper root whose table has the wrong type.
const QString invalidMetadata = u"Invalid subtitle metadata. Retry this video."_s;
const QString invalidCatalog = u"Invalid subtitle catalog. Retry this video."_s;

QStringList summary(const SubtitleTrackList &tracks) {
    QStringList lines;
    for (const SubtitleTrack &track : tracks)
        lines.append(track.id() + u'|' + track.name());
    return lines;
}

// "ok" with the track count, or the failure's kind and message.
QString outcomeOf(const std::function<SubtitleTrackList()> &parse) {
    // Turning the result into text lets a table row hold either a count or a failure. Another
    // std::exception becomes "other|" and fails the comparison, with its words in the output.
    try {
        return u"ok %1"_s.arg(parse().size());
    } catch (const FormatFailure &failure) {
        return u"FormatFailure|"_s + failure.message();
    } catch (const FileSystemFailure &failure) {
        return u"FileSystemFailure|"_s + failure.message();
    } catch (const std::exception &failure) {
        return u"other|"_s + QString::fromUtf8(failure.what());
    }
}

// Returns the raw bytes, which mutatedFiles needs for damage below the level of JSON.
QByteArray readFixture(const QString &name) {
    QFile file(qEnvironmentVariable("TESSARO_SOURCE_DIR") + u"/tests/services/fixtures/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

// JSON written with single quotes, so that the tables read without escapes.
QByteArray j(const char *text) {
    return QByteArray(text).replace('\'', '"');
}

// The test is for null, not empty: the default argument leaves the name out, while "" would write
// an empty one. Nothing is escaped, so rows can pass JSON escapes and invalid bytes straight
// through.
QByteArray vtt(const QByteArray &url, const QByteArray &name = {}) {
    return "{\"ext\":\"vtt\",\"url\":\"" + url + "\"" +
           (name.isNull() ? QByteArray() : ",\"name\":\"" + name + "\"") + "}";
}

// The separator stands just between pieces: "x" three times with a comma gives x,x,x, with no
// comma at the end that would break the JSON.
QByteArray repeated(const QByteArray &piece, int count, const QByteArray &separator = {}) {
    QByteArrayList pieces;
    pieces.reserve(count);
    for (int i = 0; i < count; ++i)
        pieces.append(piece);
    return pieces.join(separator);
}

// In spite of the name it may also return an empty list or object. One draw in six picks a text,
// mostly ones that touch the reader's rules on formats, addresses, names and codes. Randomness
// comes from the caller's generator alone, so a seeded run repeats itself.
QJsonValue randomScalar(QRandomGenerator &random) {
    static const QStringList texts{u"vtt"_s,
                                   u"srv3"_s,
                                   u""_s,
                                   u"   "_s,
                                   u"https://www.youtube.com/api/timedtext?lang=en&tlang=de"_s,
                                   u"https://a/x?tlang=en&lang=en"_s,
                                   u"no scheme"_s,
                                   u"//host/path"_s,
                                   u"English (Original)"_s,
                                   u"(Original)"_s,
                                   u"live_chat"_s,
                                   u"\u0000\uFFFD\U0001F600"_s};
    switch (random.bounded(6)) {
    case 0:
        return QJsonValue::Null;
    case 1:
        return random.bounded(2) == 1;
    case 2:
        return random.generateDouble() * 2000 - 1000;
    case 3:
        return QJsonArray();
    case 4:
        return QJsonObject();
    default:
        return texts.at(random.bounded(int(texts.size())));
    }
}

// Replaces, removes or renames one node somewhere below `value`, mostly inside the two tables.
QJsonValue mutateTree(const QJsonValue &value, QRandomGenerator &random, int depth = 0) {
    // Below the root, one call in four ends the descent by replacing the whole node. At the root
    // this is skipped, so an object with members remains an object.
    if (depth > 0 && random.bounded(4) == 0)
        return randomScalar(random);
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        if (object.isEmpty())
            return randomScalar(random);
        QStringList keys = object.keys();
        // Nine times in ten the edit goes into one of the two tables, since most other members
        // have no effect on the tracks. The table may be missing after an earlier edit; its
        // undefined value is then neither object nor list, so descending puts a random value in
        // its place.
        if (depth == 0 && random.bounded(10) != 0)
            keys = {random.bounded(2) ? u"subtitles"_s : u"automatic_captions"_s};
        const QString key = keys.at(random.bounded(int(keys.size())));
        // Of eight equal draws one removes the member, one renames it and the other six go deeper.
        switch (random.bounded(8)) {
        case 0:
            object.remove(key);
            break;
        case 1: { // rename: the "-orig" twin rule and the live_chat rule key on names
            const QJsonValue moved = object.take(key);
            // Turns en-orig into en, and en into either en-orig or live_chat. If the new name is
            // already present, the insert below replaces that member.
            const QString renamed = key.endsWith(u"-orig"_s) ? key.chopped(5)
                                    : random.bounded(2)      ? key + u"-orig"_s
                                                             : u"live_chat"_s;
            object.insert(renamed, moved);
            break;
        }
        default:
            object.insert(key, mutateTree(object.value(key), random, depth + 1));
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        if (array.isEmpty())
            return randomScalar(random);
        const int at = random.bounded(int(array.size()));
        // One time in six the element is dropped; otherwise the change happens inside it or
        // replaces it.
        if (random.bounded(6) == 0)
            array.removeAt(at);
        else
            array.replace(at, mutateTree(array.at(at), random, depth + 1));
        return array;
    }
    return randomScalar(random);
}

// Works on its own copy, so the caller's fixture stays whole for the next round. One to four edits
// each overwrite a byte, cut a run, double a run or insert a token.
QByteArray mutateBytes(QByteArray bytes, QRandomGenerator &random) {
    static const QByteArrayList tokens{"{",    "}",    "[",       "]",     "\"",
                                       ":",    ",",    "null",    "1e999", "\\u0000",
                                       "\xff", "\xc3", "\"vtt\"", "-orig"};
    // Stops early once everything has been cut away, because there is no position left to draw.
    for (int edits = 1 + random.bounded(4); edits > 0 && !bytes.isEmpty(); --edits) {
        const qsizetype at = random.bounded(int(bytes.size()));
        // A run is 1 to 64 bytes long, shortened to what remains: a draw of 40 at ten bytes from
        // the end becomes 10.
        const qsizetype span = qMin<qsizetype>(1 + random.bounded(64), bytes.size() - at);
        switch (random.bounded(4)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes.remove(at, span);
            break;
        case 2:
            bytes.insert(at, bytes.mid(at, span));
            break;
        default:
            bytes.insert(at, tokens.at(random.bounded(int(tokens.size()))));
        }
    }
    return bytes;
}

} // namespace

// These tests call the parser directly, without a catalog or yt-dlp, and the class keeps no
// members, so no test depends on what another has done.
class TestSubtitleMetadata : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The facts in the same file: the chapters as the drop-down lists them (title and range).
    void videoFacts_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<qint64>>("length");
        QTest::addColumn<QStringList>("chapters");
        // Wraps each list in the same title and a duration of 600.4 seconds, which the rows expect
        // back as 600, or 10:00.
        const auto chapters = [](const char *list) {
            return QByteArray(quoted("{'title':'Talk','duration':600.4,'chapters':")) + list + '}';
        };
        // The last chapter claims to end at 598, yet it is shown up to 10:00: when the length is
        // known, the last chapter runs to the end of the video.
        QTest::addRow("first from zero, last to the end")
            << chapters(quoted("[{'start_time':0,'end_time':90,'title':'Intro'}, "
                               "{'start_time':90,'end_time':598.0,'title':'Main'}]"))
            << u"Talk"_s << std::optional<qint64>(600)
            << QStringList{u"Intro  00:00\u201301:30"_s, u"Main  01:30\u201310:00"_s};
        QTest::addRow("a single chapter")
            << chapters(quoted("[{'start_time':0,'end_time':600.4,'title':'All'}]")) << u"Talk"_s
            << std::optional<qint64>(600) << QStringList{u"All  00:00\u201310:00"_s};
        // Equal titles are not merged. The second chapter says 120 but is the last one, so it too
        // is stretched to 10:00.
        QTest::addRow("duplicated names stay apart by range")
            << chapters(quoted("[{'start_time':0,'end_time':60,'title':'Song'}, "
                               "{'start_time':60,'end_time':120,'title':'Song'}]"))
            << u"Talk"_s << std::optional<qint64>(600)
            << QStringList{u"Song  00:00\u201301:00"_s, u"Song  01:00\u201310:00"_s};
        // Chapters are ordered by start. The start of 300.6 rounds to 301, which is 05:01, and
        // this also supplies the missing end of the chapter before it; the last one takes the
        // length.
        QTest::addRow("names in other scripts, out of order, ends missing")
            << chapters(quoted(
                   "[{'start_time':300.6,'title':'第二章'}, {'start_time':0,'title':'مقدمة'}]"))
            << u"Talk"_s << std::optional<qint64>(600)
            << QStringList{u"مقدمة  00:00–05:01"_s, u"第二章  05:01–10:00"_s};
        // Blip runs from 0 to 0.2, which rounds to nothing, and Past starts at 650, beyond the
        // length of 600, so both are dropped. Rest is cut from 700 to 600, and the blank title is
        // shown as "Chapter 1".
        QTest::addRow("blank titles and empty ranges")
            << chapters(quoted("[{'start_time':0,'end_time':0.2,'title':'Blip'}, "
                               "{'start_time':0,'end_time':30,'title':'  '}, "
                               "{'start_time':30,'end_time':700,'title':'Rest'}, "
                               "{'start_time':650,'end_time':700,'title':'Past'}]"))
            << u"Talk"_s << std::optional<qint64>(600)
            << QStringList{u"Chapter 1  00:00\u201300:30"_s, u"Rest  00:30\u201310:00"_s};
        // The blanks around the title are trimmed, and null chapters count as none instead of
        // failing the file.
        QTest::addRow("no chapters")
            << QByteArray(quoted("{'title':' Talk ','duration':61,'chapters':null}")) << u"Talk"_s
            << std::optional<qint64>(61) << QStringList{};
        // The duration is a text, so there is no length and nothing to stretch the last chapter
        // to: it keeps its own end of 10.
        QTest::addRow("no duration: the last chapter ends where the file says")
            << QByteArray(quoted("{'title':'Live','duration':'N/A', "
                                 "'chapters':[{'start_time':0,'end_time':10,'title':'A'}]}"))
            << u"Live"_s << std::optional<qint64>() << QStringList{u"A  00:00\u201300:10"_s};
        QTest::addRow("facts missing, tracks still read")
            << QByteArray(quoted("{'subtitles':{'en':[{'ext':'vtt','url':'https://s/en'}]}}"))
            << QString() << std::optional<qint64>() << QStringList{};
    }
    void videoFacts() {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(std::optional<qint64>, length);
        QFETCH(QStringList, chapters);
        const VideoMetadata metadata = parseVideoMetadata(json);
        QCOMPARE(metadata.facts.title, title);
        QCOMPARE(metadata.facts.lengthSeconds, length);
        QStringList labels;
        for (const VideoChapter &chapter : metadata.facts.chapters)
            labels << chapter.label();
        QCOMPARE(labels, chapters);
        // Both entry points must list the same tracks from the same bytes, so reading the facts
        // cannot change the choices offered.
        QCOMPARE(metadata.tracks, parseSubtitleMetadata(json));
    }

    void malformedEntriesAreSkipped_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("expected");
        // A usable entry to set beside malformed ones: finding it in the result shows that the
        // reader went on past them.
        const QByteArray ok = vtt("https://a/ok", "Okay");

        QTest::addRow("tables null")
            << j("{'subtitles':null,'automatic_captions':null}") << QStringList();
        QTest::addRow("code not a list")
            << "{\"subtitles\":{\"en\":" + ok + ",\"de\":\"vtt\",\"fr\":null,\"ok\":[" + ok + "]}}"
            << QStringList{u"manual:ok|Okay"_s};
        // Nothing could ask for it by name, and it would have no name to show.
        QTest::addRow("empty code")
            << "{\"subtitles\":{\"\":[" + ok + "]},\"automatic_captions\":{\"\":[" + ok +
                   "],\"-orig\":[" + ok + "]}}"
            << QStringList{u"automatic:-orig|Okay"_s};
        QTest::addRow("formats not objects")
            << "{\"subtitles\":{\"en\":[1,\"vtt\",null,[],true," + ok + "]}}"
            << QStringList{u"manual:en|Okay"_s};
        // The comparison is exact, so upper-case "VTT" is refused along with lists, numbers and a
        // missing member.
        QTest::addRow("ext not the text vtt")
            << j("{'subtitles':{'a':[{'ext':['vtt'],'url':'https://a'}],"
                 "'b':[{'ext':'VTT','url':'https://a'}],'c':[{'ext':3,'url':'https://a'}],"
                 "'d':[{'url':'https://a'}]}}")
            << QStringList();
        QTest::addRow("url without scheme or not a text")
            << j("{'subtitles':{'a':[{'ext':'vtt','url':'//host/a'}],"
                 "'b':[{'ext':'vtt','url':'no scheme'}],'c':[{'ext':'vtt','url':42}],"
                 "'d':[{'ext':'vtt','url':null}],'e':[{'ext':'vtt','url':{'x':'https://a'}}],"
                 "'f':[{'ext':'vtt','url':''}],'g':[{'ext':'vtt'}]}}")
            << QStringList();
        // The srv3 entry and the one with the address "nope" are unusable, so their names do not
        // count. The name comes from the first entry that passes both checks, and the later one is
        // ignored.
        QTest::addRow("first usable format names the track")
            << "{\"subtitles\":{\"en\":[{\"ext\":\"srv3\",\"url\":\"https://"
               "a\",\"name\":\"Wrong\"},"
               "{\"ext\":\"vtt\",\"url\":\"nope\",\"name\":\"Wrong\"}," +
                   vtt("https://a/1", "Right") + "," + vtt("https://a/2", "Later") + "]}}"
            << QStringList{u"manual:en|Right"_s};
        // These names all fall back to the code, and a-orig also loses its ending and shows as a.
        QTest::addRow("name not a text or blank")
            << j("{'subtitles':{'a-orig':[{'ext':'vtt','url':'https://a','name':5}],"
                 "'b':[{'ext':'vtt','url':'https://a','name':' \\t '}],"
                 "'c':[{'ext':'vtt','url':'https://a','name':null}],"
                 "'d':[{'ext':'vtt','url':'https://a','name':['English']}]}}")
            << QStringList{u"manual:a-orig|a"_s, u"manual:b|b"_s, u"manual:c|c"_s, u"manual:d|d"_s};
        // The ending goes together with the blanks before it, but a space or line break after the
        // bracket keeps the whole name. Names sort by character code, and a line break is lower
        // than a space, which is why d comes before c.
        QTest::addRow("(Original) only at the very end, any case")
            << "{\"subtitles\":{\"a\":[" + vtt("https://a", "English  (ORIGINAL)") + "],\"b\":[" +
                   vtt("https://a", "(Original) English") + "],\"c\":[" +
                   vtt("https://a", "English (Original) ") + "],\"d\":[" +
                   vtt("https://a", "English (Original)\\n") + "]}}"
            << QStringList{u"manual:b|(Original) English"_s, u"manual:a|English"_s,
                           u"manual:d|English (Original)\n"_s, u"manual:c|English (Original) "_s};
        // Unlike the "(Original)" ending, this one is matched by case, so EN-ORIG stays whole.
        // Sorting lower-cases the names, which puts en-orig before en-orig-x.
        QTest::addRow("-orig only at the end, case kept")
            << "{\"subtitles\":{\"en-orig-x\":[" + vtt("https://a") + "],\"EN-ORIG\":[" +
                   vtt("https://a") + "]}}"
            << QStringList{u"manual:EN-ORIG|EN-ORIG"_s, u"manual:en-orig-x|en-orig-x"_s};
        // The second address of de has a tlang that differs from lang, and that marks the whole
        // track. For en the empty tlang does not count, and the tlang=fr belongs to an srv3 entry,
        // which is not usable.
        QTest::addRow("any usable format makes a translation")
            << "{\"automatic_captions\":{\"de\":[" + vtt("https://a?lang=en") + "," +
                   vtt("https://a?lang=en&tlang=de") + "],\"en\":[" +
                   vtt("https://a?lang=en&tlang=") + "," +
                   "{\"ext\":\"srv3\",\"url\":\"https://a?tlang=fr\"}]}}"
            << QStringList{u"automatic:en|en"_s, u"translated:de|de"_s};
        // Only a usable shared address makes a twin: the plain track must not vanish when the
        // "-orig" one was never offered.
        QTest::addRow("twin without a usable address keeps the plain track")
            << "{\"automatic_captions\":{\"en-orig\":[{\"ext\":\"vtt\",\"url\":\"garbage\"},"
               "{\"ext\":\"vtt\",\"url\":null}],\"en\":[" +
                   vtt("https://a/en") +
                   ",{\"ext\":\"vtt\",\"url\":\"garbage\"},"
                   "{\"ext\":\"vtt\",\"url\":null}]}}"
            << QStringList{u"automatic:en|en"_s};
        QTest::addRow("twin shares a later address")
            << "{\"automatic_captions\":{\"en-orig\":[" + vtt("https://a/1") + "," +
                   vtt("https://a/2") + "],\"en\":[" + vtt("https://a/3") + "," +
                   vtt("https://a/2") + "]}}"
            << QStringList{u"automatic:en-orig|en"_s};
        // The addresses are the same, yet both tracks stay: the twin rule does not remove a track
        // that counts as translated.
        QTest::addRow("translated plain track stays beside its twin")
            << "{\"automatic_captions\":{\"en-orig\":[" + vtt("https://a?tlang=en") + "],\"en\":[" +
                   vtt("https://a?tlang=en") + "]}}"
            << QStringList{u"translated:en|en"_s, u"translated:en-orig|en"_s};
        // The same shared address under subtitles folds nothing; the twin rule belongs to the
        // automatic captions.
        QTest::addRow("manual tracks have no twins")
            << "{\"subtitles\":{\"en-orig\":[" + vtt("https://a") + "],\"en\":[" +
                   vtt("https://a") + "]}}"
            << QStringList{u"manual:en|en"_s, u"manual:en-orig|en"_s};
        // Qt's JSON object holds one value per key and keeps the later one, so the first list
        // never reaches the track rules.
        QTest::addRow("duplicate keys, the last wins")
            << "{\"subtitles\":{\"en\":[" + vtt("https://a", "First") + "],\"en\":[" +
                   vtt("https://a", "Last") + "]}}"
            << QStringList{u"manual:en|Last"_s};
    }
    void malformedEntriesAreSkipped() {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, expected);
        SubtitleTrackList tracks;
        // Malformed entries must be skipped without raising. A Failure is caught here so that the
        // row fails with its description.
        try {
            tracks = parseSubtitleMetadata(json);
        } catch (const Failure &failure) {
            QFAIL(qPrintable(failure.description()));
        }
        QCOMPARE(summary(tracks), expected);
    }

    void failures_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // empty: the JSON reader's own message
        QTest::addRow("empty file") << QByteArray() << QString();
        QTest::addRow("cut short") << j("{'subtitles':{'en':[") << QString();
        QTest::addRow("not JSON at all")
            << QByteArray("<html>Too Many Requests</html>") << QString();
        QTest::addRow("top level list") << QByteArray("[]") << invalidMetadata;
        QTest::addRow("top level text") << j("'subtitles'") << invalidMetadata;
        QTest::addRow("top level number") << QByteArray("42") << invalidMetadata;
        QTest::addRow("top level null") << QByteArray("null") << invalidMetadata;
        QTest::addRow("subtitles a list") << j("{'subtitles':[]}") << invalidCatalog;
        QTest::addRow("subtitles a number") << j("{'subtitles':0}") << invalidCatalog;
        QTest::addRow("captions a text")
            << j("{'subtitles':{},'automatic_captions':'en'}") << invalidCatalog;
        QTest::addRow("captions false") << j("{'automatic_captions':false}") << invalidCatalog;
        // One broken table fails the whole file: the usable track under subtitles is not returned
        // by itself.
        QTest::addRow("good subtitles, broken captions")
            << j("{'subtitles':{'en':[") + vtt("https://a") + j("]},'automatic_captions':[1]}")
            << invalidCatalog;
    }
    void failures() {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const QString outcome = outcomeOf([&] { return parseSubtitleMetadata(json); });
        // The JSON reader's wording is not fixed here. What matters is the kind, that some text
        // follows the bar, and that it is not the message for a readable file with the wrong root.
        if (expected.isEmpty()) {
            QVERIFY2(outcome.startsWith(u"FormatFailure|"_s), qPrintable(outcome));
            QVERIFY(!outcome.endsWith(invalidMetadata) && !outcome.endsWith(u'|'));
        } else {
            QCOMPARE(outcome, u"FormatFailure|"_s + expected);
        }
    }

    void unreadableFiles() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString missing = folder.filePath(u"metadata.info.json"_s);
        try {
            (void)readSubtitleMetadata(missing);
            // Reached just when the read above raised nothing, which would otherwise let the test
            // pass.
            QFAIL("a missing file was read");
        } catch (const FileSystemFailure &failure) {
            QCOMPARE(failure.path(), missing);
            QCOMPARE(failure.reason(), FileSystemFailure::Reason::notFound);
            QCOMPARE(failure.message(), u"Cannot open file"_s);
            QVERIFY(!failure.osError().isEmpty());
        }

        // A folder under a file's name exists, so it gets past a mere check for presence and has
        // to fail on opening or reading. The reason is left open and just the kind is compared.
        const QString directory = folder.filePath(u"directory.info.json"_s);
        QVERIFY(QDir().mkpath(directory));
        QVERIFY(outcomeOf([&] {
                    return readSubtitleMetadata(directory);
                }).startsWith(u"FileSystemFailure|"_s));
    }

    void oversizedFileIsRefused() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"metadata.info.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"subtitles\":{}, \"padding\":\"" + QByteArray(4000, 'x') + "\"}");
        file.close();
        // The file is 4030 bytes long: 28 before the padding, 4000 of it and 2 to close. It
        // therefore fits a limit of 4096 and exceeds 1024, and the two calls differ in nothing but
        // the limit.
        QCOMPARE(outcomeOf([&] { return readSubtitleMetadata(path, 4096); }), u"ok 0"_s);
        QCOMPARE(outcomeOf([&] { return readSubtitleMetadata(path, 1024); }),
                 u"FormatFailure|"_s + invalidMetadata);
        // A file whose size says nothing and which never ends.
        if (QFile::exists(u"/dev/zero"_s))
            QCOMPARE(outcomeOf([&] { return readSubtitleMetadata(u"/dev/zero"_s, 1 << 20); }),
                     u"FormatFailure|"_s + invalidMetadata);
    }

    void strangeFiles_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // "FormatFailure" alone: any message
        const QByteArray ok = vtt("https://a/ok", "Okay");

        // The lists are never closed either, but the point is the depth: the reader has to give up
        // with a failure and not run out of stack.
        QTest::addRow("deep nesting") << repeated("[", 200000) << u"FormatFailure"_s;
        // Each piece opens an object and a list, so 5000 pieces make 10000 levels. The usable
        // entry in front does not save the file.
        QTest::addRow("deep nesting inside a format list")
            << "{\"subtitles\":{\"en\":[" + ok + "," + repeated("{\"a\":[", 5000) + "1" +
                   repeated("]}", 5000) + "]}}"
            << u"FormatFailure"_s;
        // With the root, the table and the format list around them, the 1000 lists reach 1003
        // levels. The file is still read, and the nested list is skipped like other entries that
        // are not objects.
        QTest::addRow("nesting just within the reader's limit")
            << "{\"subtitles\":{\"en\":[" + ok + "," + repeated("[", 1000) + repeated("]", 1000) +
                   "]}}"
            << u"ok 1"_s;
        // Each piece holds four unusable entries, so 400000 of them stand before the single usable
        // one.
        QTest::addRow("a huge list of formats")
            << "{\"subtitles\":{\"en\":[" +
                   repeated("{\"ext\":\"vtt\",\"url\":7},null,\"x\",{\"ext\":\"srv3\"}", 100000,
                            ",") +
                   "," + ok + "]}}"
            << u"ok 1"_s;
        QByteArray manyCodes = "{\"automatic_captions\":{";
        // Each number yields a plain code and its "-orig" twin, 100000 entries in all. The plain
        // one is dropped when i % 7 equals i % 5, which holds for the remainders 0 to 4 of i
        // divided by 35. Up to 50000 that happens 1429 times 5, or 7145 times, and 100000 - 7145
        // leaves 92855.
        for (int i = 0; i < 50000; ++i)
            manyCodes += "\"c" + QByteArray::number(i) + "\":[" +
                         vtt("https://a/" + QByteArray::number(i % 7)) + "],\"c" +
                         QByteArray::number(i) + "-orig\":[" +
                         vtt("https://a/" + QByteArray::number(i % 5)) + "],";
        // The loop leaves a comma behind, and an empty list takes the place after it to keep the
        // JSON valid without adding a track.
        manyCodes += "\"z\":[]}}";
        QTest::addRow("fifty thousand codes with twins") << manyCodes << u"ok 92855"_s;
        // Just x counts: its address is usable, and a number for a name does not disqualify it.
        QTest::addRow("wrong types everywhere")
            << j("{'subtitles':{'en':[{'ext':{'vtt':1},'url':['https://a'],'name':{}},"
                 "-1e308,1e300,'',[[[]]],{'':{}}],'de':{'0':'vtt'},'':[true]},"
                 "'automatic_captions':{'en':'vtt','en-orig':[null],'x':[{'ext':'vtt',"
                 "'url':'https://a','name':12.5}]},'formats':7,'id':[]}")
            << u"ok 1"_s;
        QTest::addRow("invalid UTF-8 in a name")
            << "{\"subtitles\":{\"en\":[" + vtt("https://a", "Eng\xff\xfelish") + "]}}"
            << u"FormatFailure"_s;
        // The title plays no part in the tracks, yet its invalid bytes still fail the file,
        // because the JSON has to be read as a whole first.
        QTest::addRow("invalid UTF-8 in an ignored member")
            << QByteArray("{\"title\":\"\xc3\x28\xa0\",\"subtitles\":{}}") << u"FormatFailure"_s;
        // The length is given because a plain C string would end at the first NUL: 16 bytes of
        // JSON and three NULs make 19.
        QTest::addRow("NUL bytes")
            << QByteArray("{\"subtitles\":{}}\0\0\0", 19) << u"FormatFailure"_s;
        // A search that started afresh at each space would take time growing with the square of
        // their number. One name ends in the marker and the other has a letter after it, so both a
        // match and a miss are tried.
        QTest::addRow("a megabyte of spaces before (Original)")
            << "{\"subtitles\":{\"en\":[" +
                   vtt("https://a", "x" + QByteArray(1 << 20, ' ') + "(Original)") + "],\"de\":[" +
                   vtt("https://a", QByteArray(1 << 20, ' ') + "(Original)x") + "]}}"
            << u"ok 2"_s;
        // The repeated parameter is nine bytes long, which makes 990000 bytes of query to look
        // through for tlang and lang.
        QTest::addRow("a megabyte long address")
            << "{\"subtitles\":{\"en\":[" + vtt("https://a/?" + repeated("tlang=de&", 110000)) +
                   "]}}"
            << u"ok 1"_s;
    }
    void strangeFiles() {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const QString outcome = outcomeOf([&] { return parseSubtitleMetadata(json); });
        if (expected == u"FormatFailure")
            QVERIFY2(outcome.startsWith(u"FormatFailure|"_s), qPrintable(outcome));
        else
            QCOMPARE(outcome, expected);
    }

    // Random damage to a real-shaped file: the reader either lists tracks taken from the file's
    // tables or raises a format failure, never anything else.
    void mutatedFiles() {
        const QByteArray fixture = readFixture(u"metadata-real.json"_s);
        const QJsonObject original = QJsonDocument::fromJson(fixture).object();
        QVERIFY(!original.isEmpty());
        // The fixed seed gives the same damage on each run, so the round named in a failure can be
        // reproduced.
        QRandomGenerator random(20240615);

        for (int round = 0; round < 1500; ++round) {
            // Even rounds damage the parsed tree and odd rounds the raw bytes. The first kind
            // stays valid JSON and reaches the track rules; the second also tries the JSON reader.
            const bool structural = round % 2 == 0;
            QJsonValue tree = original;
            QByteArray bytes;
            if (structural) {
                for (int edits = 1 + random.bounded(3); edits > 0; --edits)
                    tree = mutateTree(tree, random);
                // A QJsonDocument holds an object or a list at its top, so a different root is
                // wrapped in a list. The reader then refuses the root, which is why the message
                // check below asks for an object first.
                bytes = tree.isObject() ? QJsonDocument(tree.toObject()).toJson()
                                        : QJsonDocument(QJsonArray{tree}).toJson();
            } else {
                bytes = mutateBytes(fixture, random);
            }
            SubtitleTrackList tracks;
            try {
                tracks = parseSubtitleMetadata(bytes);
            } catch (const FormatFailure &failure) {
                // Valid JSON with an object at the top leaves a table of the wrong type as the one
                // reason to fail. Damaged bytes may also break the syntax, so their message is
                // left open.
                if (structural && tree.isObject())
                    QCOMPARE(failure.message(), invalidCatalog);
                continue;
            } catch (const std::exception &failure) {
                QFAIL(qPrintable(
                    u"round %1: %2"_s.arg(round).arg(QString::fromUtf8(failure.what()))));
            }
            // The damaged bytes are read a second time without the parser under test, so tracks
            // are checked against what the file now says and not against the original fixture.
            const QJsonObject root = QJsonDocument::fromJson(bytes).object();
            QSet<QString> ids;
            for (const SubtitleTrack &track : std::as_const(tracks)) {
                const QString table =
                    track.kind() == SubtitleKind::manual ? u"subtitles"_s : u"automatic_captions"_s;
                // A missing table or one of the wrong type turns into an empty object here, so an
                // invented code fails the check and does not crash the test. Translated tracks are
                // looked up under automatic_captions, like automatic ones.
                QVERIFY2(root.value(table).toObject().value(track.code()).isArray(),
                         qPrintable(u"round %1: %2"_s.arg(round).arg(track.id())));
                QVERIFY(track.code() != u"live_chat");
                // Renaming and doubled runs of bytes can bring a code up twice in one table, but a
                // list must never offer two tracks under one id.
                QVERIFY(!ids.contains(track.id()));
                ids.insert(track.id());
            }
        }
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestSubtitleMetadata)
#include "test_subtitle_metadata.moc"
