// The subtitle track lists that QML shows: a new list becomes row removals, moves and insertions,
// never a reset, so the rows of tracks that stay keep their identity.
#include "controller_fakes.h"
#include "controllers/subtitle_track_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// Feeds the model one track list after another through setTracks and judges it by what a view
// would notice: its signals, its row contents and the persistent indexes taken between two lists.
// The helpers turn plain codes into manual tracks and read the rows back as codes, so expected and
// actual lists compare as strings. The last test reaches the same kind of model through a
// controller, where the load, the choice, the switch and the new source have to run in that order,
// since each step starts from the rows the one before it left.
SubtitleTrack manual(const QString &code, const QString &name = {}) {
    // A track given no name is labelled with its code in capitals, so manual("a") has the label
    // "A".
    return SubtitleTrack(code, name.isEmpty() ? code.toUpper() : name, SubtitleKind::manual);
}

// Reads through data() and CodeRole, the way a view does, so the order compared is the order of
// the rows on show.
QStringList codes(const SubtitleTrackListModel &model) {
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row), SubtitleTrackListModel::CodeRole).toString();
    return result;
}

// Repeated codes stay repeated here: dropping them is the job of the model under test.
SubtitleTrackList tracksOf(const QStringList &codeList) {
    SubtitleTrackList tracks;
    for (const QString &code : codeList)
        tracks << manual(code);
    return tracks;
}

} // namespace

class TestSubtitleTrackListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changesRowByRow_data() {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        // Insertions are counted per signal: the two neighbouring new rows of "everything new"
        // count as 2, while the three rows removed there form one run and count as 1.
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed"); // contiguous runs of rows
        QTest::addColumn<int>("moved");
        const QStringList abc{u"a"_s, u"b"_s, u"c"_s};
        QTest::addRow("append one")
            << abc << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << 1 << 0 << 0;
        QTest::addRow("remove the middle") << abc << QStringList{u"a"_s, u"c"_s} << 0 << 1 << 0;
        QTest::addRow("insert at the front")
            << abc << QStringList{u"z"_s, u"a"_s, u"b"_s, u"c"_s} << 1 << 0 << 0;
        QTest::addRow("move the last to the front")
            << abc << QStringList{u"c"_s, u"a"_s, u"b"_s} << 0 << 0 << 1;
        QTest::addRow("everything new") << abc << QStringList{u"x"_s, u"y"_s} << 2 << 1 << 0;
        QTest::addRow("to empty") << abc << QStringList{} << 0 << 1 << 0;
        QTest::addRow("from empty") << QStringList{} << abc << 3 << 0 << 0;
        QTest::addRow("same list") << abc << abc << 0 << 0 << 0;
        // The second b is dropped, which leaves b, a, c: b passes a in a single move and nothing
        // is inserted.
        QTest::addRow("the same track twice keeps its first place")
            << abc << QStringList{u"b"_s, u"a"_s, u"b"_s, u"c"_s} << 0 << 0 << 1;
    }
    void changesRowByRow() {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        SubtitleTrackListModel model;
        // Checks the model's row counts and indexes on each signal and turns a broken model
        // contract into a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTracks(tracksOf(from));
        // Taken before the second setTracks, so index i belongs to from[i]; the model has to carry
        // these along as it moves and removes rows.
        QList<QPersistentModelIndex> kept;
        for (int row = 0; row < model.rowCount(); ++row)
            kept << QPersistentModelIndex(model.index(row));

        // The spies start after the first list is in, otherwise its insertions would be counted
        // with those of the change.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        model.setTracks(tracksOf(to));

        // Keeps the first of equal codes, as the model does; the fetched list is a local copy, so
        // the test data stay as they are.
        to.removeDuplicates();
        QCOMPARE(codes(model), to);
        QCOMPARE(resets.size(), 0);
        QTEST(int(inserts.size()), "inserted");
        QTEST(int(removals.size()), "removed");
        QTEST(int(moves.size()), "moved");
        // Every row that stayed is still the row of its track.
        for (int i = 0; i < kept.size(); ++i) {
            if (to.contains(from.at(i))) {
                QVERIFY(kept.at(i).isValid());
                QCOMPARE(kept.at(i).data(SubtitleTrackListModel::CodeRole).toString(), from.at(i));
            } else {
                // Qt invalidates a persistent index when its row is removed, so a track that left
                // must not have had its row reused for another.
                QVERIFY(!kept.at(i).isValid());
            }
        }
    }

    // A track is recognised by something other than its name: the same code with a new name must
    // give one dataChanged and no new row.
    void aNewNameChangesTheRowInPlace() {
        SubtitleTrackListModel model;
        model.setTracks({manual(u"en"_s, u"English"_s)});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        model.setTracks({manual(u"en"_s, u"English (US)"_s)});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(inserts.size(), 0);
        QCOMPARE(model.data(model.index(0), SubtitleTrackListModel::LabelRole).toString(),
                 u"English (US)"_s);
    }

    // The controller's two models follow its lists; choosing one more language adds one row to
    // the selection and takes nothing away.
    void controllerModelsFollowTheChoices() {
        ControllerHarness h;
        ClipController &c = *h.controller;
        SubtitleTrackListModel &offered = *c.subtitleTrackModel();
        SubtitleTrackListModel &chosen = *c.selectedSubtitleTrackModel();
        QAbstractItemModelTester testOffered(
            &offered, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester testChosen(&chosen,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        const SubtitleTrack en = manual(u"en"_s, u"English"_s);
        const SubtitleTrack de = manual(u"de"_s, u"German"_s);
        const SubtitleTrack autoEn(u"en"_s, u"English"_s, SubtitleKind::automatic);

        const AsyncOperation load = c.loadSubtitles(u"https://youtu.be/aaaaaaaaaaa"_s);
        // The tracks arrive as German, automatic English, English; the lists below show that the
        // models neither keep that order nor offer the automatic track yet.
        h.catalog->loads.last().result.resolve({de, autoEn, en});
        QTRY_VERIFY(!load.isRunning());
        QCOMPARE(offered.trackIds(), QStringList({u"manual:en"_s, u"manual:de"_s}));
        QCOMPARE(chosen.trackIds(), QStringList{u"manual:en"_s});

        // Follows the English row through the next selection, where it must stay at row 0 while
        // German is added after it.
        const QPersistentModelIndex english(chosen.index(0));
        QSignalSpy resets(&chosen, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&chosen, &QAbstractItemModel::rowsRemoved);
        c.selectSubtitleTracksById({u"manual:en"_s, u"manual:de"_s});
        QCOMPARE(chosen.trackIds(), QStringList({u"manual:en"_s, u"manual:de"_s}));
        QCOMPARE(removals.size(), 0);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(english.row(), 0);

        // The switch shows the automatic tracks as one more row.
        c.setIncludeAutoGeneratedSubtitles(true);
        QCOMPARE(offered.trackIds(),
                 QStringList({u"manual:en"_s, u"manual:de"_s, u"automatic:en"_s}));

        // Another video empties both.
        c.setSubtitleSource(u"https://youtu.be/bbbbbbbbbbb"_s);
        QCOMPARE(offered.count(), 0);
        QCOMPARE(chosen.count(), 0);
        // The spy has been running since before the selection, so this also covers the emptying:
        // the rows went by removal.
        QCOMPARE(resets.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSubtitleTrackListModel)
#include "test_subtitle_track_list_model.moc"
