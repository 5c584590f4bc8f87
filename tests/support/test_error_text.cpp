// The one-line rendering of failures that jobs, subtitle choices and the cache state store.
#include "support/error_text.h"
#include "support/failures.h"

#include <QTest>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace tessaro;

using Thrower = std::function<void()>;
// Lets QTest hold a std::function in a data column; addColumn and QFETCH need the type known to
// the metatype system.
Q_DECLARE_METATYPE(Thrower)

class TestErrorText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row stores a callable that throws rather than a ready exception, so the test catches it
    // as a job would. The expected text shows which parts of a failure are kept.
    void errorText_data() {
        QTest::addColumn<Thrower>("raise");
        QTest::addColumn<QString>("expected");

        // The argument list is dropped from the text: "--newline" appears nowhere in the expected
        // line, which joins only the message and the tool's error output.
        QTest::addRow("tool exited with an error") << Thrower([] {
            throw ToolFailure(u"Download failed"_s, {u"--newline"_s}, u"ERROR: unavailable"_s);
        }) << u"Download failed: ERROR: unavailable"_s;
        QTest::addRow("tool failed to start")
            << Thrower([] { throw ToolFailure(u"/app/tools/yt-dlp.exe"_s, {}, u"No such file"_s); })
            << u"/app/tools/yt-dlp.exe: No such file"_s;
        QTest::addRow("file system") << Thrower([] {
            throw FileSystemFailure(u"Cannot create"_s, u"/out/clip.mkv"_s, u"Permission denied"_s,
                                    FileSystemFailure::Reason::accessDenied);
        }) << u"Cannot create: /out/clip.mkv (Permission denied)"_s;
        QTest::addRow("file system, already exists") << Thrower([] {
            throw FileSystemFailure(u"Exists"_s, u"/out/a.mkv"_s, {},
                                    FileSystemFailure::Reason::alreadyExists);
        }) << u"Exists: /out/a.mkv"_s; // no reason given: none shown
        QTest::addRow("format") << Thrower([] {
            throw FormatFailure(u"End time must be later than start time."_s);
        }) << u"End time must be later than start time."_s;
        QTest::addRow("state") << Thrower([] { throw StateFailure(u"Processing was stopped."_s); })
                               << u"Bad state: Processing was stopped."_s;
        // The limit is written as hours, minutes, seconds and six decimals, so 120 seconds reads
        // 0:02:00.000000.
        QTest::addRow("time-out") << Thrower([] {
            throw TimeoutFailure(u"yt-dlp took too long."_s, std::chrono::seconds(120));
        }) << u"TimeoutException after 0:02:00.000000: yt-dlp took too long."_s;
        QTest::addRow("argument") << Thrower([] { throw ArgumentFailure(u"name"_s, u"curl"_s); })
                                  << ArgumentFailure(u"name"_s, u"curl"_s).description();
        QTest::addRow("std::exception")
            << Thrower([] { throw std::runtime_error("disk on fire"); }) << u"disk on fire"_s;
        // An int has no what(), so the fixed fallback text is all that can be shown.
        QTest::addRow("not an exception") << Thrower([] { throw 42; }) << u"Unknown error"_s;

        const QString head = u"HEAD"_s;
        // The tail is 16380 z's plus "TAIL", exactly 16384 characters. The message puts 4
        // characters of head and 3612 y's before it, 20000 in total, so keeping the end leaves
        // precisely the tail.
        const QString tail = QString(u'z').repeated(16384 - 4) + u"TAIL"_s;
        const QString message = head + QString(u'y').repeated(20000 - 16384 - head.size()) + tail;
        QTest::addRow("20000 characters keep the last 16384")
            << Thrower([message] { throw FormatFailure(message); }) << tail;
        // The limit itself is still allowed: nothing is cut at 16384.
        QTest::addRow("exactly 16384 characters")
            << Thrower([tail] { throw FormatFailure(tail); }) << tail;
    }
    void errorText() {
        QFETCH(Thrower, raise);
        QFETCH(QString, expected);
        // Caught with (...) and kept as an exception_ptr because one row throws an int, which a
        // std::exception handler would miss.
        std::exception_ptr failure;
        try {
            raise();
        } catch (...) {
            failure = std::current_exception();
        }
        const QString text = tessaro::errorText(failure);
        // Comparing the lengths first makes a wrong cut show up as two numbers instead of two
        // texts of 16384 characters.
        QCOMPARE(text.size(), expected.size());
        QCOMPARE(text, expected);
    }

    // failureDescription takes a failure object as well as an exception_ptr. For the former it
    // equals description(), and for a standard exception it is the what() text.
    void descriptionIsTheGeneralForm() {
        const FileSystemFailure failure(u"Denied"_s, u"/x"_s, u"EACCES"_s);
        QCOMPARE(failureDescription(failure), failure.description());
        QCOMPARE(failureDescription(std::make_exception_ptr(std::runtime_error("plain"))),
                 u"plain"_s);
    }
};

QTEST_GUILESS_MAIN(TestErrorText)
#include "test_error_text.moc"
