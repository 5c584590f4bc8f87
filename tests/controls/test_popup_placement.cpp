// Where the floating suggestion list goes against its field: below or above, how high and how
// wide, and nothing at all when the field cannot be seen.
#include "controls/popup_placement.h"

#include <QTest>

using namespace tessaro;

// Gives buildPopup a field's transform and size, the overlay and its margins, and compares the
// placement it returns with numbers worked out by hand. The margins are taken off the overlay
// first; the room below and above the field inside that area then decides direction and height. An
// empty result means the field is out of sight, so the tests check for a value before they read
// one. The edge is the side of the list that touches the field or the band above it, and top()
// turns it into a position once the height is known.
class TestPopupPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placement_data() {
        // The values of a row must follow the order and exact types of these columns, which is why
        // whole numbers for qreal columns are written as 100.0.
        QTest::addColumn<QTransform>("toOverlay");
        QTest::addColumn<QSizeF>("field");
        QTest::addColumn<QRectF>("overlay");
        QTest::addColumn<QMarginsF>("insets");
        QTest::addColumn<QMarginsF>("systemMargins");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("upwards");
        QTest::addColumn<qreal>("left");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("maxHeight");
        QTest::addColumn<qreal>("edge");

        const QSizeF field(300, 56);
        const QRectF window(0, 0, 1000, 800);
        const auto at = [](qreal x, qreal y) { return QTransform::fromTranslate(x, y); };
        // The field ends at 100 + 56 = 156, which leaves 644 below, and the height stops at the
        // cap of 280.
        QTest::addRow("room below: down, at most 280")
            << at(100, 100) << field << window << QMarginsF() << QMarginsF() << true << false
            << 100.0 << 300.0 << 280.0 << 156.0;
        // Only 800 - 756 = 44 is left below against 700 above, so the list stands on the field's
        // top at 700.
        QTest::addRow("near the bottom: up against the field's top")
            << at(100, 700) << field << window << QMarginsF() << QMarginsF() << true << true
            << 100.0 << 300.0 << 280.0 << 700.0;
        // The room below is 250 - 116 = 134, which is little, but above there is only 60; the
        // larger side wins.
        QTest::addRow("little room below but less above: down")
            << at(0, 60) << field << QRectF(0, 0, 1000, 250) << QMarginsF() << QMarginsF() << true
            << false << 0.0 << 300.0 << 134.0 << 116.0;
        // 78 above and 212 - 134 = 78 below: a tie goes down.
        QTest::addRow("as much room above as below: down")
            << at(0, 78) << field << QRectF(0, 0, 1000, 212) << QMarginsF() << QMarginsF() << true
            << false << 0.0 << 300.0 << 78.0 << 134.0;
        // This row and the next fix the limit: 800 - 621 = 179 below is too little when there is
        // more above, while 180 is enough to stay below although 564 is free above.
        QTest::addRow("179 below and more above: up")
            << at(0, 565) << field << window << QMarginsF() << QMarginsF() << true << true << 0.0
            << 300.0 << 280.0 << 565.0;
        QTest::addRow("180 below: down")
            << at(0, 564) << field << window << QMarginsF() << QMarginsF() << true << false << 0.0
            << 300.0 << 180.0 << 620.0;
        // 94 below and 250 above: the list goes up and gets all 250, as that is under the cap.
        QTest::addRow("up, limited by the room above")
            << at(0, 250) << field << QRectF(0, 0, 1000, 400) << QMarginsF() << QMarginsF() << true
            << true << 0.0 << 300.0 << 250.0 << 250.0;
        // The width is cut from 1200 to the 1000 of the window, and the left side moves from -50
        // to 0.
        QTest::addRow("wider than the window: as wide as the window")
            << at(-50, 100) << QSizeF(1200, 56) << window << QMarginsF() << QMarginsF() << true
            << false << 0.0 << 1000.0 << 280.0 << 156.0;
        // The field would reach to 1200, so the list keeps its width and starts at 1000 - 300 =
        // 700.
        QTest::addRow("past the right edge: pulled back in")
            << at(900, 100) << field << window << QMarginsF() << QMarginsF() << true << false
            << 700.0 << 300.0 << 280.0 << 156.0;
        // The bottom inset moves the lower limit to 500, which leaves 44 below the field's end at
        // 456; above, 400 - 20 = 380 is still more than the cap.
        QTest::addRow("insets, then system margins, shrink the area")
            << at(100, 400) << field << window << QMarginsF(0, 0, 0, 300) << QMarginsF(0, 20, 0, 0)
            << true << true << 100.0 << 300.0 << 280.0 << 400.0;
        // The top margin counts against the room above: 200 - 40 = 160.
        QTest::addRow("room above counted from the margins")
            << at(100, 200) << field << QRectF(0, 0, 1000, 300) << QMarginsF()
            << QMarginsF(0, 40, 0, 0) << true << true << 100.0 << 300.0 << 160.0 << 200.0;
        // Doubled, the field measures 600 by 112, so the list is 600 wide and starts at 100 + 112
        // = 212.
        QTest::addRow("scaled field: its size on the overlay")
            << QTransform(2, 0, 0, 2, 100, 100) << field << window << QMarginsF() << QMarginsF()
            << true << false << 100.0 << 600.0 << 280.0 << 212.0;
        // Margins of 80 on each side leave a width of 20 - 80 = -60; width and height become 0 and
        // not negative, and the field still counts as shown.
        QTest::addRow("window smaller than its margins: nothing to fill")
            << at(0, 0) << QSizeF(100, 100) << QRectF(0, 0, 100, 100) << QMarginsF(80, 80, 80, 80)
            << QMarginsF() << true << false << 80.0 << 0.0 << 0.0 << 100.0;

        // The zeros only fill the columns: placement() returns before it reads them when nothing
        // is shown. The name goes in through "%s" because addRow takes a format string.
        const auto hidden = [&](const char *name, QTransform transform, QRectF overlay) {
            QTest::addRow("%s", name) << transform << field << overlay << QMarginsF() << QMarginsF()
                                      << false << false << 0.0 << 0.0 << 0.0 << 0.0;
        };
        // The inset ends the area at 800 - 100 = 700, exactly where the field begins.
        QTest::addRow("hidden by the view insets")
            << at(100, 700) << field << window << QMarginsF(0, 0, 0, 100) << QMarginsF() << false
            << false << 0.0 << 0.0 << 0.0 << 0.0;
        // A zero scale in one direction leaves the field without width here and without height in
        // the next row.
        hidden("squeezed to nothing", QTransform(0, 0, 0, 1, 100, 100), window);
        hidden("squeezed flat", QTransform(1, 0, 0, 0, 100, 100), window);
        // In these four rows the field only touches an edge, as with -56 + 56 = 0 at the top;
        // touching does not count as being seen.
        hidden("top at the bottom edge", at(100, 800), window);
        hidden("bottom at the top edge", at(100, -56), window);
        hidden("left at the right edge", at(1000, 100), window);
        hidden("right at the left edge", at(-300, 100), window);
    }
    void placement() {
        QFETCH(QTransform, toOverlay);
        QFETCH(QSizeF, field);
        QFETCH(QRectF, overlay);
        QFETCH(QMarginsF, insets);
        QFETCH(QMarginsF, systemMargins);
        QFETCH(bool, shown);

        const std::optional<PopupPlacement> placement =
            buildPopup(toOverlay, field, overlay, insets, systemMargins);
        QCOMPARE(placement.has_value(), shown);
        if (!shown)
            return;
        QTEST(placement->upwards, "upwards");
        QTEST(placement->left, "left");
        QTEST(placement->width, "width");
        QTEST(placement->maxHeight, "maxHeight");
        QTEST(placement->edge, "edge");
    }

    // A band above the field (a picker's chips) that the list keeps clear of: upwards it stands
    // on the band's top, with only the room above the band; the band can tip it downwards.
    void clearOfTheBandAbove_data() {
        QTest::addColumn<qreal>("fieldTop");
        QTest::addColumn<qreal>("windowHeight");
        QTest::addColumn<bool>("upwards");
        QTest::addColumn<qreal>("maxHeight");
        QTest::addColumn<qreal>("edge");
        // The band is 90 high, so the list ends at 700 - 90 = 610.
        QTest::addRow("near the bottom: up against the band's top")
            << 700.0 << 800.0 << true << 280.0 << 610.0;
        QTest::addRow("up, limited by the room above the band")
            << 250.0 << 400.0 << true << 160.0 << 160.0;
        // Without the band the 200 above would beat the 144 below; with it only 200 - 90 = 110
        // remain, and the list goes down from 256.
        QTest::addRow("less room above the band than below: down")
            << 200.0 << 400.0 << false << 144.0 << 256.0;
    }
    void clearOfTheBandAbove() {
        QFETCH(qreal, fieldTop);
        QFETCH(qreal, windowHeight);
        // The last argument is the height of the band; insets and system margins are left empty so
        // that it alone changes the result.
        const auto placement = buildPopup(QTransform::fromTranslate(100, fieldTop), {300, 56},
                                          {0, 0, 1000, windowHeight}, {}, {}, 90);
        QVERIFY(placement);
        QTEST(placement->upwards, "upwards");
        QTEST(placement->maxHeight, "maxHeight");
        QTEST(placement->edge, "edge");
        QCOMPARE(placement->left, 100.0);
    }

    // Downwards the top is the edge itself, whatever the height; upwards the height is taken off
    // the edge, so 700 - 200 = 500.
    void topFollowsTheDirection() {
        const auto down =
            buildPopup(QTransform::fromTranslate(0, 100), {300, 56}, {0, 0, 800, 800});
        QVERIFY(down && !down->upwards);
        QCOMPARE(down->top(200), 156.0);
        const auto up = buildPopup(QTransform::fromTranslate(0, 700), {300, 56}, {0, 0, 800, 800});
        QVERIFY(up && up->upwards);
        QCOMPARE(up->top(200), 500.0);
    }
};

QTEST_GUILESS_MAIN(TestPopupPlacement)
#include "test_popup_placement.moc"
