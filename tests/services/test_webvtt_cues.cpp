/*
 * Checks that clipping a WebVTT text to a time range keeps the overlapping cues and moves them so
 * that the range starts at zero. Qt Test runs the table-driven slot once for each row of its data
 * function, comparing the whole output text, so spacing and line ends count too. A separate slot
 * passes ranges of its own, for times around and far beyond one hour.
 */
#include "services/pipeline/webvtt_cues.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

class TestWebVttCues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every row cuts the range 10 s … 15 s.
    void clip_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::addRow("cue inside is shifted")
            << u"WEBVTT\n\n00:00:12.000 --> 00:00:13.500\ninside\n"_s
            << u"WEBVTT\n\n00:00:02.000 --> 00:00:03.500\ninside\n"_s;
        QTest::addRow("cues before and after are dropped")
            << u"WEBVTT\n\n00:00:02.000 --> 00:00:03.000\nbefore\n\n"
               "00:00:16.000 --> 00:00:17.000\nafter\n"_s
            << u"WEBVTT\n"_s;
        // The range is open at both ends for cues: one ending at exactly 10 s or starting at
        // exactly 15 s shares no time with it.
        QTest::addRow("touching the range is not overlapping")
            << u"WEBVTT\n\n00:00:09.000 --> 00:00:10.000\nends at start\n\n"
               "00:00:15.000 --> 00:00:16.000\nstarts at end\n"_s
            << u"WEBVTT\n"_s;
        // Times are limited to the range before 10 s is subtracted: 14.250 to 20.000 becomes
        // 14.250 to 15.000, then 4.250 to 5.000.
        QTest::addRow("cues across the edges are clipped")
            << u"WEBVTT\n\n00:00:09.000 --> 00:00:11.000\nacross start\n\n"
               "00:00:14.250 --> 00:00:20.000\nacross end\n\n"
               "00:00:05.000 --> 00:00:30.000\nacross both\n"_s
            << u"WEBVTT\n\n00:00:00.000 --> 00:00:01.000\nacross start\n\n"
               "00:00:04.250 --> 00:00:05.000\nacross end\n\n"
               "00:00:00.000 --> 00:00:05.000\nacross both\n"_s;
        // Timings without an hour field are accepted, but the output writes hours.
        QTest::addRow("header, identifiers, settings and lines kept")
            << u"WEBVTT\nKind: captions\nLanguage: en\n\nintro\n00:11.000 --> 00:12.000 "
               "align:start position:0%\nfirst line\nsecond line\n"_s
            << u"WEBVTT\nKind: captions\nLanguage: en\n\nintro\n00:00:01.000 --> 00:00:02.000 "
               "align:start position:0%\nfirst line\nsecond line\n"_s;
        QTest::addRow("styles kept, comments dropped")
            << u"WEBVTT\n\nSTYLE\n::cue { color: yellow }\n\nNOTE a comment\n\n"
               "00:00:12.000 --> 00:00:13.000\ntext\n"_s
            << u"WEBVTT\n\nSTYLE\n::cue { color: yellow }\n\n"
               "00:00:02.000 --> 00:00:03.000\ntext\n"_s;
        // The tag at 9.900 lies before the range and becomes 0, not a negative time; 11.000
        // becomes 1.000.
        QTest::addRow("inline timestamps shifted and clamped")
            << u"WEBVTT\n\n00:00:09.500 --> 00:00:12.000\nhello<00:00:09.900><c> big</c>"
               "<00:00:11.000><c> world</c>\n"_s
            << u"WEBVTT\n\n00:00:00.000 --> 00:00:02.000\nhello<00:00:00.000><c> big</c>"
               "<00:00:01.000><c> world</c>\n"_s;
        // Hour fields too long for the arithmetic lie beyond every clip, never at its start.
        QTest::addRow("huge hours end a cue after the range")
            << u"WEBVTT\n\n00:00:12.000 --> 2222222222222222200:00:10.000\nto the end\n"_s
            << u"WEBVTT\n\n00:00:02.000 --> 00:00:05.000\nto the end\n"_s;
        // Twenty nines do not fit in 64 bits. Were the failed conversion taken as zero hours, this
        // cue would pass for 12 s to 13 s and be kept.
        QTest::addRow("hours beyond 64 bits are not read as none")
            << u"WEBVTT\n\n99999999999999999999:00:12.000 --> 99999999999999999999:00:13.000\n"
               u"far away\n"_s
            << u"WEBVTT\n"_s;
        QTest::addRow("CRLF, BOM and blank line runs")
            << u"\uFEFFWEBVTT\r\n\r\n\r\n00:00:12.000 --> 00:00:13.000\r\ntext\r\n"_s
            << u"WEBVTT\n\n00:00:02.000 --> 00:00:03.000\ntext\n"_s;
        QTest::addRow("hours") << u"WEBVTT\n\n01:00:12.000 --> 01:00:13.000\nlate\n"_s
                               << u"WEBVTT\n"_s;
        // One fraction digit instead of three invalidates only that cue; the next is still read.
        QTest::addRow("malformed timing dropped")
            << u"WEBVTT\n\n00:12.0 --> 00:13.000\nbad\n\n00:00:12.000 --> 00:00:13.000\ngood\n"_s
            << u"WEBVTT\n\n00:00:02.000 --> 00:00:03.000\ngood\n"_s;
    }
    void clip() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The arguments are start and length in milliseconds, so the end is 10'000 + 5'000.
        QCOMPARE(clipWebVtt(input, 10'000, 5'000), expected);
    }

    void hoursOnBothSides() {
        const QString input = u"WEBVTT\n\n00:59:59.000 --> 01:00:02.000\nacross the hour\n"_s;
        // The range starts at 59:59.500, so the cue's end lands at 3'602'000 - 3'599'500 = 2'500
        // ms.
        QCOMPARE(clipWebVtt(input, 3600'000 - 500, 3600'000),
                 u"WEBVTT\n\n00:00:00.000 --> 00:00:02.500\nacross the hour\n"_s);
        // 100 hours are 360'000'000 ms; the extra second lets the range reach the cue's end.
        QCOMPARE(clipWebVtt(u"WEBVTT\n\n100:00:00.000 --> 100:00:01.000\nx\n"_s, 0, 360'001'000),
                 u"WEBVTT\n\n100:00:00.000 --> 100:00:01.000\nx\n"_s);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestWebVttCues)
#include "test_webvtt_cues.moc"
