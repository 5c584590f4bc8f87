// Randomized check that no text typed or pasted into the form can get anything out of parsing
// but a valid request or one of the form's format failures. The seed is fixed, so a failure
// reproduces; the failing texts are printed.
#include "domain/clip_request.h"
#include "domain/clip_request_detail.h"
#include "support/failures.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

const QString id = u"aBc123_-XyZ"_s;

// The six links differ in host, path form and the place and spelling of the timestamp. They share
// one ID, so a link that lands in a time field often still names the source video.
const QStringList linkSeeds{
    u"https://www.youtube.com/watch?v="_s + id + u"&t=90"_s,
    u"youtu.be/"_s + id + u"?t=1m30s"_s,
    u"m.youtube.com/shorts/"_s + id + u"#t=5"_s,
    u"www.youtube-nocookie.com/embed/"_s + id + u"?start=3"_s,
    u"music.youtube.com/live/"_s + id + u"#90"_s,
    u"http://youtube.com:80/watch?v="_s + id + u"&time_continue=7"_s,
};
const QStringList timeSeeds{u"90"_s,  u"1:30"_s,       u"01:02:03"_s, u"1h2m3s"_s,
                            u"45m"_s, u"2147483647"_s, QString()};
// Starts are small and ends large, so that many mutated pairs still make a valid request.
const QStringList startSeeds{QString(), u"0"_s, u"1:30"_s, u"2m"_s,
                             u"youtu.be/"_s + id + u"?t=9"_s};
const QStringList endSeeds{u"2147483647"_s, u"10:00:00"_s, u"99999"_s, u"24h"_s,
                           u"https://youtu.be/"_s + id + u"?t=123456"_s};
const QStringList folderSeeds{u"/clips"_s, u"  clips/../out/ "_s, u"."_s, u"C:\\Out\\"_s};

// Pieces that have broken parsers before: long digit runs, digits of other scripts, NUL,
// schemes, ports, user information, escapes, separators and stray surrogates.
const QStringList pieces{
    u"99999999999999999999999"_s,
    u"2147483648"_s,
    u"2147483647"_s,
    u"\u0663\u0660"_s,
    u"\uff11\uff12"_s,
    u"\u0967"_s,
    QString(QChar(u'\0')),
    u"ftp://"_s,
    u"javascript:"_s,
    u"file:///"_s,
    u"://"_s,
    u"HTTPS://"_s,
    u":8080"_s,
    u":443"_s,
    u":80"_s,
    u":0"_s,
    u":"_s,
    u"@"_s,
    u"user:pass@"_s,
    u"%"_s,
    u"%zz"_s,
    u"%0A"_s,
    u"%00"_s,
    u"%2F"_s,
    u"%FF"_s,
    u"%41"_s,
    u"%3A"_s,
    u"#"_s,
    u"?"_s,
    u"&"_s,
    u"="_s,
    u"&t="_s,
    u"#t="_s,
    u"start="_s,
    u"/"_s,
    u"//"_s,
    u"\\"_s,
    u" "_s,
    u"\t"_s,
    u"\n"_s,
    u"\u200b"_s,
    u"\u00a0"_s,
    QString(QChar(0xd800)),
    QString(QChar(0xdfff)),
    u"\U0001F600"_s,
    u"h"_s,
    u"m"_s,
    u"s"_s,
    u"H"_s,
    u"-"_s,
    u"."_s,
    u".."_s,
    u"www."_s,
    u"youtube.com/"_s,
    u"youtu.be/"_s,
    u"[::1]"_s,
    u"xn--"_s,
    id,
};

// Leaves the text alone in about half the calls: one in three gets 0 steps outright, and the
// others draw 0 to 4, so at least 1/3 + 2/3 * 1/5 = 7/15 stay as they were. That keeps enough
// inputs valid. Every draw advances the shared generator, so adding or reordering draws changes
// the inputs that follow.
QString mutate(QString text, QRandomGenerator &random) {
    const int steps = random.bounded(3) ? random.bounded(0, 5) : 0;
    for (int i = 0; i < steps; ++i) {
        // bounded excludes its upper limit, so + 1 lets at equal the length and pieces can be
        // appended.
        const int at = random.bounded(0, int(text.size()) + 1);
        switch (random.bounded(0, 6)) {
        // Two of the six numbers insert a piece, making this the likeliest step.
        case 0:
        case 1:
            text.insert(at, pieces.at(random.bounded(int(pieces.size()))));
            break;
        case 2:
            text.remove(at, random.bounded(1, 8));
            break;
        case 3:
            // at may be one past the last character, where there is nothing to replace. Half of
            // the replacements are ASCII, below 0x80; the rest can be any UTF-16 unit, lone
            // surrogates included.
            if (at < text.size())
                text[at] = QChar(char16_t(random.bounded(random.bounded(2) ? 0x80 : 0x10000)));
            break;
        case 4:
            if (at < text.size())
                text[at] = text[at].isUpper() ? text[at].toLower() : text[at].toUpper();
            break;
        case 5:
            // Repeats up to six characters from elsewhere in the text, which can double a
            // parameter or a separator.
            text.insert(at, text.mid(random.bounded(0, int(text.size()) + 1), 6));
            break;
        }
    }
    return text;
}

// Tests membership in the set of format messages, not whether the message suits the input. Besides
// the five fixed texts, three labels with three tails give nine more.
bool isExpectedMessage(const QString &message) {
    static const QStringList fixed{
        u"Enter a valid YouTube video URL."_s,
        u"Use a YouTube watch, youtu.be, shorts, live, or embed video URL."_s,
        u"Enter an end time for the clip."_s,
        u"End time must be later than start time."_s,
        u"Choose a valid output directory."_s,
    };
    if (fixed.contains(message))
        return true;
    for (const QString &label : {u"Start"_s, u"End"_s, u"URL timestamp"_s}) {
        for (const QString &tail :
             {u" must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s."_s,
              u" URL needs a timestamp (for example, t=90)."_s,
              u" URL must refer to the source video."_s}) {
            if (message == label + tail)
                return true;
        }
    }
    return false;
}

QString shown(const QString &text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += u"\\u%1"_s.arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return u'"' + out + u'"';
}

bool isVideoId(const QString &text) {
    // Anchored at both ends; otherwise eleven good characters inside a longer text would pass.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(u"[A-Za-z0-9_-]{11}"_s));
    return pattern.match(text).hasMatch();
}

} // namespace

// Both tests feed 4000 mutated inputs to the parser and accept two outcomes: a result that meets
// the invariants, or a FormatFailure with a known message. Each has its own generator, so a change
// to the draws in one leaves the inputs of the other alone.
class TestClipRequestFuzz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anyTextGivesARequestOrAFormatFailure() {
        QRandomGenerator random(0x7e55a70);
        int accepted = 0;
        for (int i = 0; i < 4000; ++i) {
            ClipRequest::Fields f;
            f.url = mutate(linkSeeds.at(random.bounded(int(linkSeeds.size()))), random);
            // One time field in four starts from a link seed instead of the usual ones, to reach
            // the code that takes a time from a link.
            const auto timeText = [&](const QStringList &usual) {
                const QStringList &seeds = random.bounded(4) ? usual : linkSeeds;
                return mutate(seeds.at(random.bounded(int(seeds.size()))), random);
            };
            f.start = timeText(startSeeds);
            f.end = timeText(endSeeds);
            f.outputDirectory = folderSeeds.at(random.bounded(int(folderSeeds.size())));
            // Mutated only one time in four, so that a bad folder seldom hides what the link and
            // times do.
            if (random.bounded(4) == 0)
                f.outputDirectory = mutate(f.outputDirectory, random);
            f.includeSubtitles = random.bounded(2);
            // Two equal tracks, so a request with subtitles on must hold exactly 1 and one with
            // them off 0.
            f.subtitleTracks = {SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::manual),
                                SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::manual)};
            // Built before parsing so that each failure branch below can print the texts that
            // caused it.
            const QString inputs = u"url "_s + shown(f.url) + u", start "_s + shown(f.start) +
                                   u", end "_s + shown(f.end) + u", folder "_s +
                                   shown(f.outputDirectory);
            try {
                const ClipRequestPtr request = ClipRequest::parse(f);
                ++accepted;
                // Checked first, as the lines below dereference it.
                QVERIFY2(request, qPrintable(inputs));
                QVERIFY2(isVideoId(request->videoId()), qPrintable(inputs));
                QCOMPARE(request->url(),
                         u"https://www.youtube.com/watch?v="_s + request->videoId());
                QVERIFY2(0 <= request->startSeconds(), qPrintable(inputs));
                // With the checks on either side this gives 0 <= start < end <= 2147483647, so the
                // start needs no upper check of its own.
                QVERIFY2(request->startSeconds() < request->endSeconds(), qPrintable(inputs));
                QVERIFY2(request->endSeconds() <= 2147483647, qPrintable(inputs));
                QVERIFY2(QDir::isAbsolutePath(request->outputDirectory()), qPrintable(inputs));
                QVERIFY2(!request->outputDirectory().contains(QChar(u'\0')), qPrintable(inputs));
                QCOMPARE(request->subtitleTracks().size(), f.includeSubtitles ? 1 : 0);
            } catch (const FormatFailure &failure) {
                QVERIFY2(isExpectedMessage(failure.message()),
                         qPrintable(inputs + u" gave "_s + shown(failure.message())));
            } catch (const std::exception &other) {
                QFAIL(qPrintable(inputs + u" raised "_s + QString::fromUtf8(other.what())));
            } catch (...) {
                QFAIL(qPrintable(inputs + u" raised something that is not an exception"_s));
            }
        }
        // Enough of the mutations must survive for the invariants above to have been looked at.
        QVERIFY2(accepted > 100, qPrintable(QString::number(accepted)));
    }

    void anyTimeTextGivesSecondsOrAFormatFailure() {
        QRandomGenerator random(0x5ec0d5);
        for (int i = 0; i < 4000; ++i) {
            const QString text =
                mutate(timeSeeds.at(random.bounded(int(timeSeeds.size()))), random);
            try {
                // The label passed in opens the failure message, which is why the expected text
                // below begins with Start.
                const qint64 value = parseTimeText(text, u"Start"_s);
                QVERIFY2(value >= 0 && value <= 2147483647, qPrintable(shown(text)));
            } catch (const FormatFailure &failure) {
                QCOMPARE(failure.message(),
                         u"Start must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s."_s);
            } catch (...) {
                QFAIL(qPrintable(shown(text) + u" raised another kind of failure"_s));
            }
        }
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestClipRequestFuzz)
#include "test_clip_request_fuzz.moc"
