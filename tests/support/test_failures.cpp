/*
 * Pins the wording of the failure classes' description(), which other texts build on. Time-outs
 * are checked exactly, row by row, while most other failures are only checked for the parts they
 * must mention. A further check ties what() to the same text.
 */
#include "support/failures.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

class TestFailures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeoutDescription_data() {
        // Microseconds are the finest unit the description prints, so each row can state its input
        // as a whole number.
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("expected");
        QTest::addRow("120 s") << qint64(120'000'000) << u"0:02:00.000000"_s;
        QTest::addRow("1 s") << qint64(1'000'000) << u"0:00:01.000000"_s;
        // 1500 microseconds are 0.0015 seconds; the fraction is padded to six digits, giving
        // .001500.
        QTest::addRow("fractions") << qint64(1'500) << u"0:00:00.001500"_s;
        // 36061 seconds and 1 microsecond: 36000 make 10 hours, and the other 61 make 1 minute and
        // 1 second. Hours are not padded, minutes and seconds are.
        QTest::addRow("hours") << qint64(36'061'000'001) << u"10:01:01.000001"_s;
    }
    void timeoutDescription() {
        QFETCH(qint64, micros);
        QFETCH(QString, expected);
        const TimeoutFailure failure(u"Slow."_s, std::chrono::microseconds(micros));
        QCOMPARE(failure.description(), u"TimeoutException after "_s + expected + u": Slow."_s);
    }

    void descriptionsCarryTheMessage() {
        QCOMPARE(StateFailure(u"Processing was stopped."_s).description(),
                 u"Bad state: Processing was stopped."_s);
        const ToolFailure tool(u"Download failed"_s, {u"-x"_s}, u"boom"_s);
        QVERIFY(tool.description().contains(u"boom"_s));
        // The description follows the message with the arguments, so "-x" is expected here
        // although the stored error text leaves it out.
        QVERIFY(tool.description().contains(u"Download failed -x"_s));
        const FileSystemFailure fs(u"Cannot write"_s, u"/x"_s, u"Permission denied"_s,
                                   FileSystemFailure::Reason::accessDenied);
        QVERIFY(fs.description().contains(u"Cannot write"_s));
        QVERIFY(fs.description().contains(u"/x"_s));
        // Only the reason decides this: accessDenied must not be taken for a file that is already
        // there.
        QVERIFY(!fs.alreadyExists());
        QVERIFY(FormatFailure(u"Bad."_s).description().contains(u"Bad."_s));
        QVERIFY(ArgumentFailure(u"name"_s, u"curl"_s).description().contains(u"curl"_s));
        // what() is the description, so failures read well in logs and uncaught handlers.
        QCOMPARE(QString::fromUtf8(StateFailure(u"x"_s).what()), u"Bad state: x"_s);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestFailures)
#include "test_failures.moc"
