/*
 * Checks looking up a video's chapter by title or number, and finding the chapter that matches a
 * pair of times. The tests start from the same four-chapter video built by talk(), and one row
 * table drives both lookups that succeed and lookups that raise a FormatFailure.
 */
#include "domain/video_facts.h"
#include "support/failures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

VideoFacts talk() {
    VideoFacts facts;
    facts.title = u"Talk"_s;
    facts.lengthSeconds = 600;
    // The ranges adjoin and the last ends at the video's length. Two chapters share a title on
    // purpose, so that a title alone can be ambiguous.
    facts.chapters = {{u"Intro"_s, 0, 90},
                      {u"Song"_s, 90, 200},
                      {u"Song"_s, 200, 300},
                      {u"\u7d42\u308f\u308a"_s, 300, 600}};
    return facts;
}

} // namespace

class TestVideoFacts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --chapter NAME|N: by title (case and spaces aside) or number; a shared name needs the number.
    void chapterByNameOrNumber_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QString>("failure");
        QTest::addRow("by title") << u"intro "_s << qint64(0) << qint64(90) << QString();
        // Numbers count from 1, and this is how one of the two chapters named Song can be reached.
        QTest::addRow("by number") << u"2"_s << qint64(90) << qint64(200) << QString();
        QTest::addRow("the last runs to the end")
            << u"4"_s << qint64(300) << qint64(600) << QString();
        QTest::addRow("a title in another script")
            << u"\u7d42\u308f\u308a"_s << qint64(300) << qint64(600) << QString();
        // The zeros only fill the columns; the lookup throws before they are compared.
        QTest::addRow("a shared title")
            << u"Song"_s << qint64(0) << qint64(0)
            << u"Chapters 2, 3 are all named \u201cSong\u201d: give the "
               u"chapter's number."_s;
        QTest::addRow("no such chapter")
            << u"5"_s << qint64(0) << qint64(0)
            << u"The video has no chapter \u201c5\u201d: give a title or a number from 1 to 4."_s;
    }
    void chapterByNameOrNumber() {
        QFETCH(QString, given);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(QString, failure);
        try {
            const VideoChapter chapter = talk().chapter(given);
            // Catches a lookup that should have failed. The opposite mistake ends in the handler,
            // where the message differs from the empty text.
            QVERIFY2(failure.isEmpty(), "a chapter was found where none should be");
            QCOMPARE(chapter.startSeconds, start);
            QCOMPARE(chapter.endSeconds, end);
        } catch (const FormatFailure &refused) {
            QCOMPARE(refused.message(), failure);
        }
    }

    void noChapters() {
        VideoFacts facts = talk();
        facts.chapters.clear();
        QVERIFY_THROWS_EXCEPTION(FormatFailure, (void)facts.chapter(u"1"_s));
    }

    // The drop-down shows a chapter only while Start and End hold exactly its range.
    void chapterIndexFollowsTheTimes() {
        const VideoFacts facts = talk();
        // The index counts from 0, so chapter number 2 has index 1.
        QCOMPARE(facts.chapterIndex(90, 200), 1);
        QCOMPARE(facts.chapterIndex(90, 201), -1);
        QCOMPARE(facts.chapterIndex(300, 600), 3);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestVideoFacts)
#include "test_video_facts.moc"
