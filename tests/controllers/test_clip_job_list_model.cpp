// The job queue as a list model: rows inserted, changed in place and removed exactly where the
// queue changes, so a view's delegates keep their identity.
#include "controller_fakes.h"
#include "model_test_helpers.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// Reads the ids through the model's roles, as a view would, so a comparison checks both which rows
// exist and their order.
QStringList idColumn(const QAbstractItemModel *model) {
    QStringList ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids << roleOf(model, row, "jobId").toString();
    return ids;
}

} // namespace

// Each test drives the controller and then checks the model it owns. The fake pipeline ends a run
// only when told to, which makes it certain which row is queued, running or finished at each step.
class TestClipJobListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheQueue() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        ClipJobListModel *model = c.jobModel();
        // Checks the model's consistency as its signals arrive and reports a violation as a
        // failure of this test, so mistakes the comparisons below do not look for are caught as
        // well.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);

        for (const QString &id : {u"aaaaaaaaaaa"_s, u"bbbbbbbbbbb"_s, u"ccccccccccc"_s,
                                  u"ddddddddddd"_s, u"eeeeeeeeeee"_s})
            c.add(makeRequest(id));
        QCOMPARE(inserted.size(), 5);
        // The arguments of rowsInserted are parent, first and last, so index 1 is the first new
        // row: the fifth job lands in row 4.
        QCOMPARE(inserted.last().at(1).toInt(), 4);
        QCOMPARE(idColumn(model), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));

        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        // Starting the job announced changes of its own; they are dropped so that the count below
        // covers the progress report alone.
        changed.clear();
        h.pipeline->runs[0].onProgress(true, 0.25);
        QCOMPARE(changed.size(), 1);
        // Both corners of the changed range lie in row 0, so the other four rows are not
        // announced.
        QCOMPARE(changed[0].at(0).toModelIndex().row(), 0);
        QCOMPARE(changed[0].at(1).toModelIndex().row(), 0);
        QCOMPARE(c.jobs().at(0)->status, ClipJobStatus::cutting);
        QCOMPARE(roleOf(model, 0, "status"), int(ClipJobStatus::cutting));
        QCOMPARE(roleOf(model, 0, "progress"), 0.25);
        QCOMPARE(roleOf(model, 0, "canRemove"), false);

        h.pipeline->complete(0, u"/out/a.mkv"_s); // 1 completed
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        h.pipeline->fail(1, StateFailure(u"x"_s)); // 2 failed
        QTRY_COMPARE(h.pipeline->runs.size(), 3);  // 3 runs
        // Finished jobs keep their rows until they are cleared, so index 3 is still job 4, which
        // is waiting and can therefore be removed while job 3 runs.
        c.remove(c.jobs().at(3));                  // 4 removed
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.last().at(1).toInt(), 3);
        QCOMPARE(idColumn(model), QStringList({u"1"_s, u"2"_s, u"3"_s, u"5"_s}));

        removed.clear();
        c.clearFinished();
        // Jobs 1 and 2 are neighbours in rows 0 and 1, so they go in one signal with first 0 and
        // last 1.
        QCOMPARE(removed.size(), 1); // one run of two finished rows
        QCOMPARE(removed[0].at(1).toInt(), 0);
        QCOMPARE(removed[0].at(2).toInt(), 1);
        QCOMPARE(idColumn(model), QStringList({u"3"_s, u"5"_s}));
        // A reset would make a view build all its delegates anew, so none may occur in the whole
        // sequence.
        QCOMPARE(reset.size(), 0);
    }

    // Finished rows on both sides of a running one cannot go in a single range. The test gets
    // there by finishing all three jobs and then retrying the middle one.
    void clearFinishedRemovesScatteredRows() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        ClipJobListModel *model = c.jobModel();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const QString &id : {u"aaaaaaaaaaa"_s, u"bbbbbbbbbbb"_s, u"ccccccccccc"_s})
            c.add(makeRequest(id));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        h.pipeline->complete(0, u"/out/a.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        h.pipeline->fail(1, StateFailure(u"x"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 3);
        h.pipeline->fail(2, StateFailure(u"y"_s));
        QTRY_VERIFY(!c.isDraining());
        // The retried job keeps its id and its row and becomes the fourth run.
        c.retry(c.jobs().at(1));
        QTRY_COMPARE(h.pipeline->runs.size(), 4);
        // completed, running, failed
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        c.clearFinished();
        QCOMPARE(idColumn(model), QStringList({u"2"_s}));
        QCOMPARE(removed.size(), 2);
        // Removing row 2 first leaves the index of row 0 valid. The other way round, the later row
        // would have moved to 1 before its turn.
        QCOMPARE(removed[0].at(1).toInt(), 2); // back to front
        QCOMPARE(removed[1].at(1).toInt(), 0);
    }

    // The first half reads the roles before any event loop has run, so the job is still queued;
    // the second half reads them after a warning and a failure.
    void rolesShowTheJob() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        const SubtitleTrackList tracks{
            SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::manual),
            SubtitleTrack(u"de"_s, u"German"_s, SubtitleKind::translated)};
        c.add(std::make_shared<const ClipRequest>(
            u"aaaaaaaaaaa"_s, u"https://www.youtube.com/watch?v=aaaaaaaaaaa"_s, u"/out"_s, 0, 90,
            true, tracks, VideoQuality::p2160));
        const QAbstractItemModel *model = c.jobModel();
        QCOMPARE(roleOf(model, 0, "jobId"), u"1"_s);
        QCOMPARE(roleOf(model, 0, "status"), int(ClipJobStatus::queued));
        // An invalid value means that no progress is known, which a view can tell apart from 0.
        QVERIFY(!roleOf(model, 0, "progress").isValid());
        QCOMPARE(roleOf(model, 0, "videoId"), u"aaaaaaaaaaa"_s);
        QCOMPARE(roleOf(model, 0, "startText"), u"00:00"_s);
        // The request covers 0 to 90 seconds, which is shown as 01:30. The length has the same
        // text only because the start is 0.
        QCOMPARE(roleOf(model, 0, "endText"), u"01:30"_s);
        QCOMPARE(roleOf(model, 0, "lengthText"), u"01:30"_s);
        QCOMPARE(roleOf(model, 0, "qualityLabel"), u"2160p (4K)"_s);
        // A manual track is listed by its bare name, while a translated one has its kind added in
        // brackets.
        QCOMPARE(roleOf(model, 0, "subtitleSummary"),
                 u"Subtitle tracks: English, German (auto translated). Missing tracks warn "
                 u"without failing the clip."_s);
        QCOMPARE(roleOf(model, 0, "canRemove"), true);
        QCOMPARE(roleOf(model, 0, "canRetry"), false);
        QCOMPARE(roleOf(model, 0, "error"), QString());

        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        // The warning has to survive the failure that follows: error and warning are separate
        // roles and both are checked below.
        h.pipeline->runs[0].onWarning(u"careful"_s);
        h.pipeline->fail(0, FormatFailure(u"End time exceeds the video duration (01:00)."_s));
        QTRY_COMPARE(roleOf(model, 0, "status"), int(ClipJobStatus::failed));
        QCOMPARE(roleOf(model, 0, "error"), u"End time exceeds the video duration (01:00)."_s);
        QCOMPARE(roleOf(model, 0, "warning"), u"careful"_s);
        QCOMPARE(roleOf(model, 0, "canRetry"), true);
        QCOMPARE(roleOf(model, 0, "running"), false);
    }

    // The rows' texts are made when read: after a change of language every row is announced
    // again, so that the cards read them in the new language.
    void aLanguageChangeAnnouncesEveryRow() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        ClipJobListModel *model = c.jobModel();
        for (const QString &id : {u"aaaaaaaaaaa"_s, u"bbbbbbbbbbb"_s, u"ccccccccccc"_s})
            c.add(makeRequest(id));
        // The first job's start announces its row too, so the spy is created only after that.
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QEvent languageChange(QEvent::LanguageChange);
        // sendEvent delivers the event before it returns, so the signal can be checked without
        // waiting. One signal covers rows 0 to 2.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &languageChange);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0].at(0).toModelIndex().row(), 0);
        QCOMPARE(changed[0].at(1).toModelIndex().row(), 2);
    }

    void subtitleSummary_data() {
        QTest::addColumn<bool>("include");
        QTest::addColumn<SubtitleTrackList>("tracks");
        QTest::addColumn<QString>("expected");
        // A track is given although subtitles are off: the switch decides and the list is ignored.
        QTest::addRow("off") << false
                             << SubtitleTrackList{SubtitleTrack(u"en"_s, u"English"_s,
                                                                SubtitleKind::manual)}
                             << u"Subtitles not requested"_s;
        // Subtitles on with an empty list has its own text, so it is not mistaken for subtitles
        // switched off.
        QTest::addRow("on, none") << true << SubtitleTrackList{}
                                  << u"No subtitle tracks requested; no captions were available."_s;
        QTest::addRow("on, one automatic")
            << true
            << SubtitleTrackList{SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::automatic)}
            << u"Subtitle tracks: English (automatic). Missing tracks warn without failing the "
               u"clip."_s;
    }
    void subtitleSummary() {
        QFETCH(bool, include);
        QFETCH(SubtitleTrackList, tracks);
        QFETCH(QString, expected);
        // The summary is made from the request alone, so neither a controller nor a model is
        // needed here.
        const ClipRequest request(u"aaaaaaaaaaa"_s, u"u"_s, u"/out"_s, 0, 1, include, tracks,
                                  VideoQuality::best);
        QCOMPARE(ClipJobListModel::subtitleSummary(request), expected);
    }
};

QTEST_GUILESS_MAIN(TestClipJobListModel)
#include "test_clip_job_list_model.moc"
