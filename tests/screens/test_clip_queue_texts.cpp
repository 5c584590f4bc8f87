// The queue's texts that follow rules: status with percentage and the head of a message block.
#include "screens/workspace/queue/clip_queue.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace tessaro;

// Checks plain functions from value to value, with neither a queue nor a model. Each slot ending
// in _data fills the table for the slot of the same name.
class TestClipQueueTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void percent_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("percent");
        // 0.125 is 12.5 percent, which goes up to 13.
        QTest::addRow("half rounds up") << 0.125 << 13;
        QTest::addRow("below half rounds down") << 0.004 << 0;
        // 0.4996 is 49.96 percent, so rounding gives 50 where cutting off the decimals would give
        // 49.
        QTest::addRow("just below a half percent") << 0.4996 << 50;
        QTest::addRow("zero") << 0.0 << 0;
        QTest::addRow("whole") << 1.0 << 100;
        QTest::addRow("above one is clamped") << 1.7 << 100;
        QTest::addRow("below zero is clamped") << -0.2 << 0;
        // NaN compares false with every bound, so a clamp made of comparisons may let it through,
        // and converting it to int is undefined in C++.
        QTest::addRow("not a number counts as none done")
            << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void percent() {
        QFETCH(double, fraction);
        QFETCH(int, percent);
        QCOMPARE(progressPercent(fraction), percent);
    }

    void statusText_data() {
        QTest::addColumn<ClipJobStatus>("status");
        QTest::addColumn<std::optional<double>>("progress");
        QTest::addColumn<QString>("text");
        const std::optional<double> none;
        QTest::addRow("queued") << ClipJobStatus::queued << none << u"Queued"_s;
        QTest::addRow("downloading, no value")
            << ClipJobStatus::downloading << none << u"Downloading"_s;
        QTest::addRow("downloading, a value")
            << ClipJobStatus::downloading << std::optional<double>(0.4996)
            << u"Downloading · 50%"_s;
        QTest::addRow("cutting, a value")
            << ClipJobStatus::cutting << std::optional<double>(0.125) << u"Cutting · 13%"_s;
        // The value 1.0 is passed but must not show: only downloading and cutting carry a
        // percentage.
        QTest::addRow("completed keeps its progress to itself")
            << ClipJobStatus::completed << std::optional<double>(1.0) << u"Completed"_s;
        QTest::addRow("failed") << ClipJobStatus::failed << none << u"Failed"_s;
    }
    void statusText() {
        QFETCH(ClipJobStatus, status);
        QFETCH(std::optional<double>, progress);
        QFETCH(QString, text);
        QCOMPARE(jobStatusText(status, progress), text);
    }

    void head_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("head");
        QTest::addRow("one line") << u"Download failed: ERROR: unavailable"_s
                                  << u"Download failed: ERROR: unavailable"_s;
        QTest::addRow("leading spaces, several lines")
            << u"   Subtitle track de is missing\nsecond line\nthird"_s
            << u"Subtitle track de is missing"_s;
        // The second line holds just a tab and a space and counts as blank too.
        QTest::addRow("leading blank lines")
            << u"\n\t \nfirst real line\nmore"_s << u"first real line"_s;
        // Only the white space before the head is dropped. The two spaces before the line break
        // belong to the result.
        QTest::addRow("inner spaces and the line's end stay") << u"a  b  \nc"_s << u"a  b  "_s;
        QTest::addRow("empty") << QString() << QString();
        // The null QString expected here also equals an empty one, so either passes.
        QTest::addRow("only white space") << u" \n "_s << QString();
    }
    void head() {
        QFETCH(QString, message);
        QFETCH(QString, head);
        QCOMPARE(messageHead(message), head);
    }
};

// No application object is created, as these functions need no event loop.
QTEST_APPLESS_MAIN(TestClipQueueTexts)
#include "test_clip_queue_texts.moc"
