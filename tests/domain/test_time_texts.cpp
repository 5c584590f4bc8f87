/*
 * Exercises the reading, writing and stepping of times as text, and the choice between a time and
 * a link in one input. A method ending in _data fills a table, and Qt Test then runs the method of
 * the same name once per row, fetching the columns by name and type. Rows that must succeed
 * compare seconds or text, while refusals go through failureOf, which turns the exception into its
 * message. Written times are also parsed again, so the formatter and the parser are held to the
 * same notation. The fixed id stands for the source video that a link must match.
 */
#include "domain/clip_request.h"
#include "domain/clip_request_detail.h"
#include "domain/time_text.h"
#include "support/failures.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

const QString id = u"aBc123_-XyZ"_s;
// Starts with a space because the field's label goes in front: u"End"_s + timeForms gives "End
// must be seconds, ...".
const QString timeForms = u" must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s."_s;

// Runs the callable, drops its result and hands back the message of a FormatFailure. Any other
// exception type passes through and fails the test.
template <typename F> QString failureOf(F &&f) {
    try {
        (void)f();
    } catch (const FormatFailure &failure) {
        return failure.message();
    }
    // An empty text means nothing was refused. The expected messages are not empty, so a call that
    // wrongly succeeds fails the comparison.
    return {};
}

} // namespace

class TestTimeTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Up/Down and Shift+Up/Down in Start and End: clamped to the video, the typed form kept.
    void nudging_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<std::optional<qint64>>("length");
        QTest::addColumn<std::optional<QString>>("expected");
        // Qt Test checks each streamed value against its column's exact type, so the lengths are
        // declared as optionals and the numbers are wrapped in qint64.
        const std::optional<qint64> unknown;
        const std::optional<qint64> tenMinutes(600);
        QTest::addRow("seconds up")
            << u"90"_s << qint64(1) << tenMinutes << std::optional<QString>(u"91"_s);
        // 5 - 10 is -5, which is raised to 0; the one-digit minute of the typed form stays.
        QTest::addRow("never below 0")
            << u"0:05"_s << qint64(-10) << tenMinutes << std::optional<QString>(u"0:00"_s);
        QTest::addRow("at 0 going down")
            << u"0"_s << qint64(-1) << tenMinutes << std::optional<QString>(u"0"_s);
        // 595 + 10 is 605, which is cut to the length of 600 seconds and written as 10:00.
        QTest::addRow("never past the length")
            << u"09:55"_s << qint64(10) << tenMinutes << std::optional<QString>(u"10:00"_s);
        QTest::addRow("at the length going up")
            << u"600"_s << qint64(1) << tenMinutes << std::optional<QString>(u"600"_s);
        // 2147483640 + 10 would be 2147483650, so even without a length the result stops at
        // 2147483647.
        QTest::addRow("no length: no upper bound but the largest time")
            << u"2147483640"_s << qint64(10) << unknown << std::optional<QString>(u"2147483647"_s);
        // 3599 + 1 is 3600, but a text typed in two parts gains no hours part.
        QTest::addRow("mm:ss across the hour stays mm:ss")
            << u"59:59"_s << qint64(1) << unknown << std::optional<QString>(u"60:00"_s);
        // The reverse case: 3600 - 1 is 3599, and the hours part stays although it is now 0.
        QTest::addRow("h:mm:ss down across the hour")
            << u"1:00:00"_s << qint64(-1) << unknown << std::optional<QString>(u"0:59:59"_s);
        QTest::addRow("hh:mm:ss keeps its width")
            << u"01:59:55"_s << qint64(10) << unknown << std::optional<QString>(u"02:00:05"_s);
        // 115 + 10 is 125 seconds, split from minutes down because minutes were the largest unit
        // typed.
        QTest::addRow("units from the largest used")
            << u"1m55s"_s << qint64(10) << unknown << std::optional<QString>(u"2m5s"_s);
        QTest::addRow("seconds unit stays seconds")
            << u"90s"_s << qint64(10) << unknown << std::optional<QString>(u"100s"_s);
        // 3600 seconds stay in minutes, since no hours were typed, and the seconds unit disappears
        // when it reaches zero.
        QTest::addRow("hours unit across the hour")
            << u"59m59s"_s << qint64(1) << unknown << std::optional<QString>(u"60m"_s);
        // There is no typed form to keep here, so the result has the two-digit mm:ss look that
        // formatTimestamp gives.
        QTest::addRow("blank counts as 0")
            << u""_s << qint64(10) << tenMinutes << std::optional<QString>(u"00:10"_s);
        // An empty optional means the text is left alone. The t=5 inside the link is not stepped
        // either.
        QTest::addRow("a link is not moved") << u"https://youtu.be/aBc123_-XyZ?t=5"_s << qint64(1)
                                             << tenMinutes << std::optional<QString>();
        QTest::addRow("a typo is not moved")
            << u"1:6x"_s << qint64(1) << tenMinutes << std::optional<QString>();
    }
    // Besides comparing the text, works out the target second independently: old time plus delta,
    // raised to 0, then cut to the length or to maxTimeSeconds. For 09:55 and 10 that is min(605,
    // 600) = 600, which 10:00 must parse to. Empty text is taken as 0 by hand because
    // parseTimeText refuses it.
    void nudging() {
        QFETCH(QString, text);
        QFETCH(qint64, delta);
        QFETCH(std::optional<qint64>, length);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(nudgeTimeText(text, delta, length), expected);
        // What comes back is a time the form reads.
        if (expected)
            QCOMPARE(
                parseTimeText(*expected, u"Start"_s),
                (std::min)(std::max(qint64(0),
                                    (text.isEmpty() ? 0 : parseTimeText(text, u"Start"_s)) + delta),
                           length.value_or(maxTimeSeconds)));
    }

    void acceptedTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::addRow("plain seconds") << u"90"_s << qint64(90);
        QTest::addRow("zero") << u"0"_s << qint64(0);
        QTest::addRow("mm:ss with spaces around") << u"  1:30 \t"_s << qint64(90);
        // Only a part with a larger part before it is held below 60, so the leading minutes may be
        // 100, giving 6000 seconds.
        QTest::addRow("minutes above 59") << u"100:00"_s << qint64(6000);
        // Single digits are enough in every part: 3600 + 120 + 3 is 3723.
        QTest::addRow("h:m:s") << u"1:2:3"_s << qint64(3723);
        QTest::addRow("hh:mm:ss") << u"01:02:03"_s << qint64(3723);
        QTest::addRow("units") << u"1h2m3s"_s << qint64(3723);
        QTest::addRow("upper-case unit") << u"1H"_s << qint64(3600);
        QTest::addRow("mixed-case units") << u"1h2M3S"_s << qint64(3723);
        QTest::addRow("minutes above 59 in units") << u"90m"_s << qint64(5400);
        QTest::addRow("seconds above 59 in units") << u"100s"_s << qint64(100);
        QTest::addRow("hours and seconds") << u"1h30s"_s << qint64(3630);
        QTest::addRow("all-zero units") << u"0h0m0s"_s << qint64(0);
        // The value sets the limit, not the number of digits.
        QTest::addRow("leading zeros of any length") << u"000000000000000000000090"_s << qint64(90);
        QTest::addRow("largest plain") << u"2147483647"_s << qint64(2147483647);
        // 35791394 * 60 + 7 is exactly 2147483647; the rejected rows go one second further.
        QTest::addRow("largest mm:ss") << u"35791394:07"_s << qint64(2147483647);
        QTest::addRow("largest h:mm:ss") << u"596523:14:07"_s << qint64(2147483647);
        QTest::addRow("largest units") << u"35791394m7s"_s << qint64(2147483647);
    }
    void acceptedTimes() {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(parseTimeText(text, u"Start"_s), expected);
    }

    void rejectedTimes_data() {
        QTest::addColumn<QString>("text");
        // The same count is fine as 100s or as plain seconds, but after a colon the seconds must
        // stay below 60.
        QTest::addRow("seconds 60") << u"1:60"_s;
        QTest::addRow("minutes 60") << u"1:60:00"_s;
        QTest::addRow("seconds 60 in h:mm:ss") << u"1:2:60"_s;
        QTest::addRow("empty") << QString();
        QTest::addRow("white space") << u"  "_s;
        QTest::addRow("unit letter alone") << u"h"_s;
        QTest::addRow("fraction") << u"1.5"_s;
        QTest::addRow("negative") << u"-5"_s;
        QTest::addRow("plus sign") << u"+5"_s;
        // 2147483647 is the last accepted second, so this is the nearest value that must fail.
        QTest::addRow("one past the largest") << u"2147483648"_s;
        // Too large for a signed 64-bit number but not for an unsigned one; the forty digits below
        // fit neither. An overflow must end in the usual message, not in a wrapped number.
        QTest::addRow("twenty digits") << u"12345678901234567890"_s;
        QTest::addRow("forty digits") << u"1234567890123456789012345678901234567890"_s;
        QTest::addRow("mm:ss past the largest") << u"35791394:08"_s;
        QTest::addRow("h:mm:ss past the largest") << u"596523:14:08"_s;
        // 596524 * 3600 is 2147486400, so the limit is passed by the multiplication although the
        // number itself is small.
        QTest::addRow("units past the largest") << u"596524h"_s;
        QTest::addRow("unit number past the largest") << u"2147483648s"_s;
        QTest::addRow("huge minutes in mm:ss") << u"99999999999999999999:00"_s;
        QTest::addRow("four parts") << u"1:2:3:4"_s;
        QTest::addRow("three-digit seconds") << u"1:123"_s;
        QTest::addRow("missing minutes") << u":30"_s;
        QTest::addRow("missing seconds") << u"1:"_s;
        QTest::addRow("space inside units") << u"1h 2m"_s;
        QTest::addRow("units out of order") << u"2m1h"_s;
        QTest::addRow("unknown unit") << u"5d"_s;
        QTest::addRow("hexadecimal") << u"0x10"_s;
        QTest::addRow("exponent") << u"1e3"_s;
        QTest::addRow("two numbers") << u"1 30"_s;
        // Unicode counts these as decimal digits, but only 0 to 9 in ASCII are accepted, here and
        // in the next two rows.
        QTest::addRow("full-width digits") << u"\uff19\uff10"_s;
        QTest::addRow("Arabic-Indic digits") << u"\u0669\u0660"_s;
        QTest::addRow("Devanagari digits in mm:ss") << u"\u0967:\u0969\u0966"_s;
        // A QString can hold a NUL, so the text has three characters and must not be read as if it
        // ended after 90.
        QTest::addRow("NUL after digits") << u"90"_s + QChar(u'\0');
        // White space is tolerated around a time, not within it.
        QTest::addRow("line feed between digits") << u"9\n0"_s;
    }
    void rejectedTimes() {
        QFETCH(QString, text);
        QCOMPARE(failureOf([&] { return parseTimeText(text, u"End"_s); }), u"End"_s + timeForms);
    }

    void formatTimestamp_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::addRow("0") << qint64(0) << u"00:00"_s;
        QTest::addRow("59") << qint64(59) << u"00:59"_s;
        QTest::addRow("90") << qint64(90) << u"01:30"_s;
        QTest::addRow("3599") << qint64(3599) << u"59:59"_s;
        // The hours part appears from 3600 on and is not padded, while minutes and seconds keep
        // two digits.
        QTest::addRow("3600") << qint64(3600) << u"1:00:00"_s;
        QTest::addRow("3723") << qint64(3723) << u"1:02:03"_s;
        QTest::addRow("36000") << qint64(36000) << u"10:00:00"_s;
        QTest::addRow("largest time") << qint64(2147483647) << u"596523:14:07"_s;
    }
    void formatTimestamp() {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        // Qualified because this slot has the same name and would hide the function under test.
        QCOMPARE(tessaro::formatTimestamp(seconds), expected);
        QCOMPARE(parseTimeText(expected, u"Start"_s), seconds);
    }

    void formattedTimesReadBack() {
        // The fixed seed gives the same values on every run, so a failure can be repeated.
        QRandomGenerator random(20240607);
        for (int i = 0; i < 2000; ++i) {
            // Odd rounds stay below 100000 seconds, about 27 hours, to cover mm:ss and short
            // hours; even rounds draw from the whole range. The upper bounds are exclusive, so the
            // largest time is left to the table above.
            const qint64 value = i % 2 ? random.bounded(0, 100000) : random.bounded(2147483647);
            QCOMPARE(parseTimeText(tessaro::formatTimestamp(value), u"Start"_s), value);
        }
    }

    // The sign goes before the whole time and the rest is formatted as usual. There is no reading
    // back, since parseTimeText refuses a minus sign.
    void negativeSecondsReadAsSignedDuration() {
        QCOMPARE(tessaro::formatTimestamp(-90), u"-01:30"_s);
        QCOMPARE(tessaro::formatTimestamp(-3723), u"-1:02:03"_s);
    }

    void inputTimestamp_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected"); // -1 when it fails
        QTest::addColumn<QString>("message");
        QTest::addRow("a time") << u" 2:00 "_s << qint64(120) << QString();
        QTest::addRow("same video, t=120")
            << u"https://youtu.be/"_s + id + u"?t=120"_s << qint64(120) << QString();
        QTest::addRow("same video without a scheme")
            << u"youtube.com/watch?v="_s + id + u"&t=2m"_s << qint64(120) << QString();
        QTest::addRow("same video, labelled host, fragment")
            << u"www.youtube.com/watch?v="_s + id + u"#t=120"_s << qint64(120) << QString();
        QTest::addRow("same video on the embedding domain")
            << u"youtube-nocookie.com/embed/"_s + id + u"?start=120"_s << qint64(120) << QString();
        // The timestamp is valid, so the refusal can only come from the differing video id.
        QTest::addRow("another video") << u"https://youtu.be/Zz9_Qq8-Rr7?t=120"_s << qint64(-1)
                                       << u"End URL must refer to the source video."_s;
        QTest::addRow("same video, no timestamp")
            << u"https://www.youtube.com/watch?v="_s + id << qint64(-1)
            << u"End URL needs a timestamp (for example, t=90)."_s;
        // Without a scheme, the host has to be in lower case to mark the text as a link, so the
        // message is the one for times.
        QTest::addRow("host in capitals is read as a time")
            << u"YouTube.com/watch?v="_s + id + u"&t=5"_s << qint64(-1) << u"End"_s + timeForms;
        QTest::addRow("domain without a slash is read as a time")
            << u"youtube.com"_s << qint64(-1) << u"End"_s + timeForms;
        QTest::addRow("link errors pass through") << u"youtube.com/@channel"_s << qint64(-1)
                                                  << u"Use a YouTube watch, youtu.be, shorts, "
                                                     u"live, or embed video URL."_s;
        // The scheme alone makes this a link, so the 90 in its path is not considered and the
        // link's own message appears.
        QTest::addRow("any scheme marks a link")
            << u"ftp://example.org/90"_s << qint64(-1) << u"Enter a valid YouTube video URL."_s;
        QTest::addRow("unaccepted label still marks a link")
            << u"music.youtu.be/"_s + id + u"?t=5"_s << qint64(-1)
            << u"Enter a valid YouTube video URL."_s;
        // The failing part is the link's timestamp, so the message names that and not the End
        // label passed in.
        QTest::addRow("link timestamp error keeps its own label")
            << u"youtu.be/"_s + id + u"?t=soon"_s << qint64(-1) << u"URL timestamp"_s + timeForms;
    }
    void inputTimestamp() {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QFETCH(QString, message);
        // The -1 of a failing row is only a marker; it selects the message comparison and is never
        // compared with a result.
        if (expected >= 0) {
            QCOMPARE(detail::inputTimestamp(text, id, u"End"_s), expected);
        } else {
            QCOMPARE(failureOf([&] { return detail::inputTimestamp(text, id, u"End"_s); }),
                     message);
        }
    }
};

} // namespace tessaro

// No window is needed, so a core application is enough. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tessaro::TestTimeTexts)
#include "test_time_texts.moc"
