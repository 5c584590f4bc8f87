// The clip queue as its cards read it: the texts that follow the queue's rules, and whether a
// card's error or warning block is open, over the controller's job list.
#include "controller_fakes.h"
#include "model_test_helpers.h"
#include "screens/workspace/queue/clip_queue_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

class TestClipQueueListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void queueTextRoles() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        ClipQueueListModel cards;
        cards.setSourceModel(c.jobModel());
        const QAbstractItemModel *model = &cards;
        QCOMPARE(roleOf(model, 0, "statusText"), u"Queued"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        h.pipeline->runs[0].onProgress(false, 0.125);
        QCOMPARE(roleOf(model, 0, "statusText"), u"Downloading · 13%"_s);
        h.pipeline->runs[0].onWarning(u"  first\nsecond"_s);
        QCOMPARE(roleOf(model, 0, "warningHead"), u"first"_s);
        QCOMPARE(roleOf(model, 0, "canCopyPath"), false);
        h.pipeline->complete(0, u"/run/user/1000/doc/3f2a91/Clips/a.mkv"_s);
        QTRY_COMPARE(roleOf(model, 0, "statusText"), u"Completed"_s);
        QCOMPARE(roleOf(model, 0, "outputLabel"), u"Clips/a.mkv"_s);
        QCOMPARE(roleOf(model, 0, "outputPath"), u"/run/user/1000/doc/3f2a91/Clips/a.mkv"_s);
        QCOMPARE(roleOf(model, 0, "canCopyPath"), true);

        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        h.pipeline->fail(1, ToolFailure(u"Download failed"_s, {}, u"\n ERROR: gone\nat line 3"_s));
        QTRY_COMPARE(roleOf(model, 1, "statusText"), u"Failed"_s);
        QCOMPARE(roleOf(model, 1, "errorHead"), u"Download failed: "_s);
        QCOMPARE(roleOf(model, 1, "canCopyPath"), false);
    }

    // Whether a job's error or warning block is open is kept by job id, so it outlives the
    // delegates and the rows of other jobs; it ends with its message or its job.
    void openBlocksFollowTheirJob() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        ClipQueueListModel cards;
        cards.setSourceModel(c.jobModel());
        QAbstractItemModel *model = &cards;
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int errorOpen = model->roleNames().key("errorOpen");
        const int warningOpen = model->roleNames().key("warningOpen");
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 1);
        // Nothing to open on a job without the message.
        QVERIFY(!model->setData(model->index(0, 0), true, errorOpen));
        QCOMPARE(roleOf(model, 0, "errorOpen"), false);

        h.pipeline->runs[0].onWarning(u"w"_s);
        h.pipeline->fail(0, StateFailure(u"x"_s));
        QTRY_COMPARE(h.pipeline->runs.size(), 2);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QVERIFY(model->setData(model->index(0, 0), true, errorOpen));
        QCOMPARE(changed.size(), 1);
        QVERIFY(model->setData(model->index(0, 0), true, errorOpen)); // already open: no signal
        QCOMPARE(changed.size(), 1);
        QCOMPARE(roleOf(model, 0, "errorOpen"), true);
        QCOMPARE(roleOf(model, 0, "warningOpen"), false);
        QVERIFY(!model->setData(model->index(0, 0), true, Qt::DisplayRole));

        // Another job added and removed: the block stays open on its job.
        c.add(makeRequest(u"ccccccccccc"_s));
        c.remove(c.jobs().at(2));
        QCOMPARE(roleOf(model, 0, "errorOpen"), true);
        QVERIFY(model->setData(model->index(0, 0), true, warningOpen));

        // A retry takes the messages away; when they come back their blocks start closed.
        c.retry(c.jobs().at(0));
        QCOMPARE(roleOf(model, 0, "errorOpen"), false);
        QCOMPARE(roleOf(model, 0, "warningOpen"), false);
        h.pipeline->complete(1, u"/out/b.mkv"_s);
        QTRY_COMPARE(h.pipeline->runs.size(), 3);
        h.pipeline->fail(2, StateFailure(u"again"_s));
        QTRY_COMPARE(roleOf(model, 0, "statusText"), u"Failed"_s);
        QCOMPARE(roleOf(model, 0, "errorOpen"), false);

        // Cleared jobs take their state with them.
        QVERIFY(model->setData(model->index(0, 0), true, errorOpen));
        c.clearFinished();
        QCOMPARE(model->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestClipQueueListModel)
#include "test_clip_queue_list_model.moc"
