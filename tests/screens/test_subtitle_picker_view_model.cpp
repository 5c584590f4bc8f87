// The subtitle picker's rules without its QML: the suggestions for a search, the highlight and
// the scroll that brings it into view, the keys, when the floating list shows, the status line,
// and that the selection changes only through changed().
#include "screens/workspace/picker/subtitle_picker_view_model.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

// The tracks differ in code, name and kind so that a search can single one out. `english` and
// `englishAuto` share code and name and differ in kind alone, which lets the tests show that
// choosing one leaves the other on offer.
const SubtitleTrack english(u"en"_s, u"English"_s, SubtitleKind::manual);
const SubtitleTrack german(u"de"_s, u"German"_s, SubtitleKind::manual);
const SubtitleTrack french(u"fr"_s, u"French"_s, SubtitleKind::manual);
const SubtitleTrack brazilian(u"pt-BR"_s, u"Portuguese (Brazil)"_s, SubtitleKind::manual);
const SubtitleTrack englishAuto(u"en"_s, u"English"_s, SubtitleKind::automatic);
const SubtitleTrack japanese(u"ja"_s, u"Japanese"_s, SubtitleKind::translated);
// The order matters: expected rows are counted from it, with English at 0, German 1, French 2,
// Brazilian 3, automatic English 4 and Japanese 5. Inserting or moving a track shifts the numbers
// in the highlight, key and scroll tests.
const SubtitleTrackList allTracks{english, german, french, brazilian, englishAuto, japanese};

// Reduces a list to its ids in list order, so a comparison checks both which tracks are present
// and how they are sorted.
QStringList ids(const SubtitleTrackList &tracks) {
    QStringList result;
    for (const SubtitleTrack &track : tracks)
        result << track.id();
    return result;
}

// A picker over its two lists, answering changed() the way the controller does: the new
// selection comes back as `selected` (unless `feedBack` is off).
struct Picker {
    // Both models are declared before `state`, which is given pointers to them. Members are
    // destroyed in reverse order, so the view model goes first, while the lists it points to still
    // exist.
    SubtitleTrackListModel tracks;
    SubtitleTrackListModel selected;
    SubtitlePickerViewModel state;
    QList<QStringList> changes;
    int loadRequests = 0;
    int focusRequests = 0;
    // Turning this off leaves `selected` as it was after a report, so a test can tell whether the
    // view model touches that list on its own.
    bool feedBack = true;

    // By default everything is offered, nothing is chosen and the load has finished. The
    // connections capture `this`, so a Picker must stay at the address where it was built.
    explicit Picker(const SubtitleTrackList &offered = allTracks,
                    const SubtitleTrackList &chosen = {}, bool loaded = true) {
        tracks.setTracks(offered);
        selected.setTracks(chosen);
        state.setTracks(&tracks);
        state.setSelected(&selected);
        state.setLoaded(loaded);
        // Connected after the lists and the loaded flag are set, so signals sent directly by those
        // setters are not recorded. The closing settle() then runs whatever they queued, and a
        // test starts with nothing pending.
        QObject::connect(&state, &SubtitlePickerViewModel::selectionEdited, &state,
                         [this](const QStringList &selection) {
                             // Recorded before `feedBack` is looked at, so a report is counted
                             // even when it is not answered.
                             changes << selection;
                             if (!feedBack)
                                 return;
                             SubtitleTrackList next;
                             // Walks the offered tracks rather than the reported ids, so the new
                             // selection takes the offered order, and an id that is not on offer
                             // drops out.
                             for (const SubtitleTrack &track : tracks.tracks()) {
                                 if (selection.contains(track.id()))
                                     next << track;
                             }
                             selected.setTracks(next);
                         });
        QObject::connect(&state, &SubtitlePickerViewModel::loadRequested, &state,
                         [this] { ++loadRequests; });
        QObject::connect(&state, &SubtitlePickerViewModel::focusRequested, &state,
                         [this] { ++focusRequests; });
        settle();
    }

    // Runs the work the picker put off until the current frame is done, and the work that puts
    // off in turn (a focus change that opens the list, which then shows).
    void settle() {
        // Delivers only the queued calls addressed to `state`; events for other objects stay in
        // the queue. A round with nothing queued does nothing. No event loop runs inside a test,
        // so deferred work waits until a call like this one.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(&state, QEvent::MetaCall);
    }

    // The search field has the focus and the list is open, as after a click into the field.
    void focus() {
        // Gaining the focus opens the list through queued work, so without the settle() the list
        // would still be closed when this returns.
        state.focusChanged(true);
        settle();
    }
};

} // namespace

// Qt Test runs a slot named with `_data` first and then calls its partner once for each row. No
// picker is shared between tests, so they can run in any order or alone.
class TestSubtitlePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matches_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<SubtitleTrackList>("selected");
        QTest::addColumn<SubtitleTrackList>("expected");
        QTest::addRow("empty search: everything not chosen, in order")
            << QString() << SubtitleTrackList{german}
            << SubtitleTrackList{english, french, brazilian, englishAuto, japanese};
        // The search is found anywhere in a track's text: after trimming and ignoring case, "en"
        // is in "English" and also in "French", but not in "German" or "Japanese".
        QTest::addRow("case and outer spaces ignored")
            << u"  EN "_s << SubtitleTrackList{} << SubtitleTrackList{english, french, englishAuto};
        QTest::addRow("chosen ones never offered")
            << u"en"_s << SubtitleTrackList{english} << SubtitleTrackList{french, englishAuto};
        QTest::addRow("by code, any case")
            << u"pt-br"_s << SubtitleTrackList{} << SubtitleTrackList{brazilian};
        QTest::addRow("by the label's kind suffix")
            << u"(automatic)"_s << SubtitleTrackList{} << SubtitleTrackList{englishAuto};
        // The space is part of what is searched for. Only the translated track's label contains
        // "auto tr"; the automatic one's has "auto" but no "tr" after a space.
        QTest::addRow("inner spaces count")
            << u"auto tr"_s << SubtitleTrackList{} << SubtitleTrackList{japanese};
        QTest::addRow("inner spaces are not dropped")
            << u"autotr"_s << SubtitleTrackList{} << SubtitleTrackList{};
        // The search is the track's full name, yet the result is empty, because being chosen
        // excludes a track before any match counts.
        QTest::addRow("chosen one matching by name")
            << u"german"_s << SubtitleTrackList{german} << SubtitleTrackList{};
    }
    void matches() {
        QFETCH(QString, search);
        QFETCH(SubtitleTrackList, selected);
        QFETCH(SubtitleTrackList, expected);
        // The static function gets the chosen tracks as an argument, while the picker below takes
        // them from its `selected` model. Both routes must give the same tracks in the same order.
        QCOMPARE(ids(SubtitlePickerViewModel::matches(allTracks, selected, search)), ids(expected));

        // The same through the picker's own list, as the user types.
        Picker picker(allTracks, selected);
        picker.state.textEdited(search);
        QCOMPARE(picker.state.matchesModel()->trackIds(), ids(expected));
    }

    void highlightIndex_data() {
        QTest::addColumn<std::optional<SubtitleTrack>>("highlighted");
        QTest::addColumn<int>("index");
        QTest::addRow("nothing highlighted: the first") << std::optional<SubtitleTrack>() << 0;
        QTest::addRow("in the list") << std::optional<SubtitleTrack>(brazilian) << 3;
        // An unknown track gives 0, the same as no highlight at all, so callers get a row number
        // rather than a marker such as -1.
        QTest::addRow("not in the list: the first")
            << std::optional<SubtitleTrack>(SubtitleTrack(u"xx"_s, u"X"_s, SubtitleKind::manual))
            << 0;
    }
    void highlightIndex() {
        QFETCH(std::optional<SubtitleTrack>, highlighted);
        QTEST(SubtitlePickerViewModel::highlightIndex(allTracks, highlighted), "index");
    }

    // The expected numbers rest on rows 64 high: row i runs from i * 64 to (i + 1) * 64. A
    // different row height changes nearly all of them.
    void scrollOffset_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<qreal>("viewport");
        QTest::addColumn<qreal>("maxOffset");
        QTest::addColumn<qreal>("expected");
        QTest::addRow("row in view: stays") << 2 << 0.0 << 280.0 << 1000.0 << 0.0;
        QTest::addRow("row above: its top") << 1 << 200.0 << 280.0 << 1000.0 << 64.0;
        // Row 3 runs from 192 to 256 and the view starts at 200, so 8 of it are cut off. The view
        // moves up just to 192.
        QTest::addRow("row partly above: its top") << 3 << 200.0 << 280.0 << 1000.0 << 192.0;
        // Row 5 ends at 6 * 64 = 384, and 384 - 280 = 104 puts that end on the view's lower edge,
        // the smallest move that shows the whole row.
        QTest::addRow("row below: its bottom at the bottom")
            << 5 << 0.0 << 280.0 << 1000.0 << 104.0;
        QTest::addRow("row partly below") << 4 << 0.0 << 280.0 << 1000.0 << 40.0;
        // Row 3 ends at 4 * 64 = 256, exactly the viewport's height. Touching the edge counts as
        // in view, so the comparison must not be strict here.
        QTest::addRow("row exactly fitting at the bottom: stays")
            << 3 << 0.0 << 256.0 << 1000.0 << 0.0;
        // Row 9 ends at 640, which asks for 640 - 280 = 360; the largest offset, 300, cuts that
        // down.
        QTest::addRow("clamped to the largest offset") << 9 << 0.0 << 280.0 << 300.0 << 300.0;
        // A negative largest offset means the content is shorter than the view. Zero wins over it,
        // so the result is 0 and not -10.
        QTest::addRow("no room to scroll") << 5 << 0.0 << 280.0 << -10.0 << 0.0;
        // The row cannot fit whole, and its bottom decides: 3 * 64 - 40 = 152.
        QTest::addRow("viewport lower than a row: the row's bottom")
            << 2 << 0.0 << 40.0 << 1000.0 << 152.0;
    }
    void scrollOffset() {
        QFETCH(int, index);
        QFETCH(qreal, offset);
        QFETCH(qreal, viewport);
        QFETCH(qreal, maxOffset);
        QTEST(SubtitlePickerViewModel::scrollOffsetFor(index, offset, viewport, maxOffset),
              "expected");
    }

    void scrollTargetFollowsTheOfferedRow() {
        Picker picker;
        picker.state.textEdited(
            u"e"_s); // English, German, French, Portuguese, English (auto), Japanese
        // Japanese is the sixth match, row 5, so its bottom at 384 less the viewport of 128 gives
        // 256.
        QCOMPARE(picker.state.scrollTarget(japanese.id(), 0, 128, 1000), 256.0);
        // A track no longer offered moves nothing.
        picker.state.textEdited(u"fre"_s);
        // The current offset of 30 comes back. The lookup has to tell a missing track from the
        // first row: falling back to row 0, as highlightIndex() does, would scroll to 0.
        QCOMPARE(picker.state.scrollTarget(japanese.id(), 30, 128, 1000), 30.0);
    }

    void keys_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("highlighted"); // a track id, or empty for none
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<bool>("openAfter");
        // highlightIndex() gives 0 both when the first row is highlighted and when none is, so a 0
        // here covers either case.
        QTest::addColumn<int>("highlightAfter");
        QTest::addColumn<QStringList>("change"); // what selectionEdited() reported, if anything

        const QString none;
        const QStringList noChange;
        const int plain = Qt::NoModifier;
        QTest::addRow("Escape closes") << true << none << none << int(Qt::Key_Escape) << plain
                                       << true << true << false << 0 << noChange;
        QTest::addRow("Escape on a closed list still consumed")
            << false << none << none << int(Qt::Key_Escape) << plain << true << true << false << 0
            << noChange;
        // The first arrow press on a closed list only opens it at row 0, whichever the direction;
        // moving starts with the next press.
        QTest::addRow("Up on a closed list: the first, not the last")
            << false << none << none << int(Qt::Key_Up) << plain << true << true << true << 0
            << noChange;
        // French is row 2, but reopening starts again at 0 instead of moving on to 3.
        QTest::addRow("Down on a closed list: the first, whatever was highlighted")
            << false << french.id() << none << int(Qt::Key_Down) << plain << true << true << true
            << 0 << noChange;
        // No highlight counts as standing on row 0, so Down goes to row 1.
        QTest::addRow("Down, open with nothing highlighted: the second")
            << true << none << none << int(Qt::Key_Down) << plain << true << true << true << 1
            << noChange;
        QTest::addRow("Up, open: the one before") << true << french.id() << none << int(Qt::Key_Up)
                                                  << plain << true << true << true << 1 << noChange;
        QTest::addRow("Up on the first stays") << true << english.id() << none << int(Qt::Key_Up)
                                               << plain << true << true << true << 0 << noChange;
        // Row 5 is the last of six. The movement stops at the ends and does not wrap round to 0.
        QTest::addRow("Down on the last stays")
            << true << japanese.id() << none << int(Qt::Key_Down) << plain << true << true << true
            << 5 << noChange;
        QTest::addRow("keypad arrows are arrows")
            << true << none << none << int(Qt::Key_Down) << int(Qt::KeypadModifier) << true << true
            << true << 1 << noChange;
        QTest::addRow("arrows without matches: open, consumed")
            << false << none << u"zzz"_s << int(Qt::Key_Down) << plain << true << true << true << 0
            << noChange;
        // Nothing is added, although German is still highlighted at row 1. The key is left
        // unconsumed, so whatever handles it next can act on it.
        QTest::addRow("Enter on a closed list passes on")
            << false << german.id() << none << int(Qt::Key_Return) << plain << true << false
            << false << 1 << noChange;
        // The report is the whole new selection, here just German since nothing was chosen before.
        // Adding also drops the highlight, so the index goes from 1 back to 0.
        QTest::addRow("Enter adds the highlighted one")
            << true << german.id() << none << int(Qt::Key_Return) << plain << true << true << true
            << 0 << QStringList{german.id()};
        QTest::addRow("Enter with nothing highlighted adds the first match")
            << true << none << u"fr"_s << int(Qt::Key_Return) << plain << true << true << true << 0
            << QStringList{french.id()};
        // Consumed even with nothing to add, so that Enter in an open list does not reach whatever
        // handles it next.
        QTest::addRow("Enter without a match still consumed")
            << true << none << u"zzz"_s << int(Qt::Key_Return) << plain << true << true << true << 0
            << noChange;
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter. Only the first adds
        // a track; this one passes on and leaves list and highlight alone.
        QTest::addRow("the keypad's Enter is not Enter")
            << true << german.id() << none << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true
            << false << true << 1 << noChange;
        QTest::addRow("other keys pass on while open")
            << true << none << none << int(Qt::Key_A) << plain << true << false << true << 0
            << noChange;
        QTest::addRow("other keys pass on while closed")
            << false << none << none << int(Qt::Key_Left) << plain << true << false << false << 0
            << noChange;
        // The release that follows a press reaches key() too. Acting on both would handle one
        // keystroke twice.
        QTest::addRow("releases are ignored") << true << german.id() << none << int(Qt::Key_Escape)
                                              << plain << false << false << true << 1 << noChange;
        QTest::addRow("a released Enter adds nothing")
            << true << german.id() << none << int(Qt::Key_Return) << plain << false << false << true
            << 1 << noChange;
    }
    void keys() {
        QFETCH(bool, open);
        QFETCH(QString, highlighted);
        QFETCH(QString, search);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, pressed);

        Picker picker;
        picker.focus();
        if (!search.isEmpty())
            picker.state.textEdited(search);
        // Has to follow textEdited(), which opens the list; the other way round, the rows with a
        // search and a closed list would start open.
        picker.state.setOpen(open);
        for (int row = 0; row < picker.state.matchesModel()->count(); ++row) {
            // Hovering highlights a row even while the list is closed, which the rows for Down and
            // Enter on a closed list need as their starting point.
            if (picker.state.matchesModel()->tracks().at(row).id() == highlighted)
                picker.state.hoverRow(row);
        }
        // Checks the preparation itself: if the search or the list left the wanted track out, the
        // row fails here and not with a confusing result further on.
        QCOMPARE(picker.state.highlightedId(), highlighted);
        QSignalSpy scrolls(&picker.state, &SubtitlePickerViewModel::scrollRequested);

        QTEST(picker.state.key(key, modifiers, pressed), "consumed");
        // The scroll request is queued by key() and not sent from within it, so it can be counted
        // only after this.
        picker.settle();
        QTEST(picker.state.isOpen(), "openAfter");
        QTEST(picker.state.highlightIndex(), "highlightAfter");
        QFETCH(QStringList, change);
        // Compares the full history, so a second report of the same selection would fail as well.
        QCOMPARE(picker.changes,
                 change.isEmpty() ? QList<QStringList>() : QList<QStringList>{change});
        // The arrows scroll their highlight into view, when there is one.
        const bool arrow = pressed && (key == Qt::Key_Up || key == Qt::Key_Down);
        // An arrow that cannot move still asks for a scroll, as with Up on the first row. With no
        // matches there is nothing to bring into view.
        QCOMPARE(scrolls.size(), arrow && picker.state.matchesModel()->count() > 0 ? 1 : 0);
    }

    void addClearsTheSearchAndKeepsTheListOpen() {
        Picker picker(allTracks, {english});
        picker.focus();
        picker.state.textEdited(u"ger"_s);
        // Highlights the only match, German, so that the empty highlight checked after the click
        // shows it was cleared and not just never set.
        picker.state.key(Qt::Key_Down, Qt::NoModifier);
        // Taken just before the click, since only the one request made by adding is to be counted.
        const int focusRequests = picker.focusRequests;
        picker.feedBack = false;

        picker.state.clickRow(0);
        // The new track goes after those already chosen, and the report carries both.
        const QStringList added{english.id(), german.id()};
        QCOMPARE(picker.changes, QList<QStringList>{added});
        // The picker never changes its `selected` itself.
        QCOMPARE(picker.selected.trackIds(), QStringList{english.id()});
        QCOMPARE(picker.state.searchText(), QString());
        QCOMPARE(picker.state.highlightedId(), QString());
        QVERIFY(picker.state.isOpen());
        QCOMPARE(picker.focusRequests, focusRequests + 1);
        // The checks above hold right after the click. This one runs the queued work too, to show
        // that adding does not hide the list a moment later.
        picker.settle();
        QVERIFY(picker.state.isOverlayShown());
    }

    void removingAChipReportsOnlyTheSelection() {
        Picker picker(allTracks, {english, german, french});
        picker.focus();
        // Gives the search a text, which has to survive: taking a chip away leaves search and list
        // as they are, unlike adding a track.
        picker.state.textEdited(u"j"_s);
        picker.feedBack = false;

        picker.state.removeChip(german.id());
        // The ones left keep their order when the middle one goes.
        const QStringList left{english.id(), french.id()};
        QCOMPARE(picker.changes, QList<QStringList>{left});
        QCOMPARE(picker.selected.trackIds(), ids({english, german, french}));
        QCOMPARE(picker.state.searchText(), u"j"_s);
        QVERIFY(picker.state.isOpen());
    }

    void overlayCondition_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<SubtitleTrackList>("tracks");
        QTest::addColumn<bool>("shown");
        QTest::addRow("open, focused, loaded, tracks") << true << true << true << allTracks << true;
        QTest::addRow("closed") << false << true << true << allTracks << false;
        QTest::addRow("not focused") << true << false << true << allTracks << false;
        QTest::addRow("not loaded") << true << true << false << allTracks << false;
        QTest::addRow("no tracks") << true << true << true << SubtitleTrackList{} << false;
        // English is both the only track and already chosen, so there are no matches. What counts
        // is that tracks exist, not that any are left to pick.
        QTest::addRow("everything chosen: still shown, to say so")
            << true << true << true << SubtitleTrackList{english} << true;
    }
    void overlayCondition() {
        QFETCH(bool, open);
        QFETCH(bool, focused);
        QFETCH(bool, loaded);
        QFETCH(SubtitleTrackList, tracks);
        QFETCH(bool, shown);
        Picker picker(tracks, {english}, loaded);
        picker.state.focusChanged(focused);
        // Lets the opening queued by the focus run first. Otherwise it would come after
        // setOpen(false) and open the list again in the "closed" row.
        picker.settle();
        picker.state.setOpen(open);
        // overlayWanted() follows the conditions at once, while isOverlayShown() catches up only
        // when the queued work runs.
        QCOMPARE(picker.state.overlayWanted(), shown);
        picker.settle();
        QCOMPARE(picker.state.isOverlayShown(), shown);
    }

    void overlayPutOffUntilTheFrameIsDone() {
        Picker picker;
        picker.focus();
        QVERIFY(picker.state.isOverlayShown());
        // Three changes within one frame, ending in closed. The shown state stays put until the
        // queue runs, then takes the last value with a single signal, so the list does not
        // flicker.
        picker.state.setOpen(false);
        picker.state.setOpen(true);
        picker.state.setOpen(false);
        QVERIFY(picker.state.isOverlayShown());
        QSignalSpy overlay(&picker.state, &SubtitlePickerViewModel::overlayShownChanged);
        picker.settle();
        QVERIFY(!picker.state.isOverlayShown());
        QCOMPARE(overlay.size(), 1);
    }

    void listShowsWhenTheLanguagesArrive() {
        Picker picker({}, {}, false);
        picker.focus();
        QVERIFY(picker.state.isOpen());
        QVERIFY(!picker.state.isOverlayShown());

        // The load ends: the loaded flag and the tracks come as new parameters.
        picker.state.setLoaded(true);
        // Flag and tracks arrive one after the other, and neither step shows the list directly;
        // the queued work sees both in place.
        picker.tracks.setTracks(allTracks);
        QVERIFY(!picker.state.isOverlayShown());
        picker.settle();
        QVERIFY(picker.state.isOverlayShown());

        // Still open, focused and loaded: losing the tracks is enough to hide the list.
        picker.tracks.setTracks({});
        picker.settle();
        QVERIFY(!picker.state.isOverlayShown());
    }

    void focusAndTapAskForTheLanguages() {
        Picker picker({}, {}, false);
        picker.state.focusChanged(true);
        // Put off like the overlay.
        QCOMPARE(picker.loadRequests, 0);
        // A tap asks straight away, without a settle(). The focus's own request is still queued
        // and arrives afterwards as the second; the picker does not merge the two.
        picker.state.tapped();
        QCOMPARE(picker.loadRequests, 1);
        picker.settle();
        QCOMPARE(picker.loadRequests, 2);
        QVERIFY(picker.state.isOpen());

        // Losing the focus closes the list, also through queued work, and asks for no load.
        picker.state.focusChanged(false);
        picker.settle();
        QVERIFY(!picker.state.isOpen());
        QCOMPARE(picker.loadRequests, 2);
    }

    void editingClearsTheHighlightAndOpens() {
        Picker picker;
        picker.focus();
        // Down followed by Escape leaves a highlight on a closed list, so the edit has both
        // something to clear and something to open.
        picker.state.key(Qt::Key_Down, Qt::NoModifier);
        picker.state.key(Qt::Key_Escape, Qt::NoModifier);
        QSignalSpy toTop(&picker.state, &SubtitlePickerViewModel::scrollToTopRequested);
        picker.state.textEdited(u"e"_s);
        QCOMPARE(picker.state.highlightedId(), QString());
        QVERIFY(picker.state.isOpen());
        QCOMPARE(toTop.size(), 1);
    }

    void pressOutsideClosesAndGivesUpTheFocus() {
        Picker picker;
        picker.focus();
        QSignalSpy release(&picker.state, &SubtitlePickerViewModel::focusReleaseRequested);
        // Closing happens at once. The focus belongs to the field, so the picker can only ask for
        // it to be released.
        picker.state.pressedOutside();
        QVERIFY(!picker.state.isOpen());
        QCOMPARE(release.size(), 1);
    }

    void deferredWorkDoesNothingOnceThePickerIsGone() {
        // Outlives the view model and is the receiver for its signals, so the handlers do not
        // depend on the object being deleted.
        QObject observer;
        int reactions = 0;
        auto *state = new SubtitlePickerViewModel;
        connect(state, &SubtitlePickerViewModel::loadRequested, &observer, [&] { ++reactions; });
        connect(state, &SubtitlePickerViewModel::overlayShownChanged, &observer,
                [&] { ++reactions; });
        connect(state, &SubtitlePickerViewModel::scrollRequested, &observer, [&] { ++reactions; });
        SubtitleTrackListModel tracks;
        tracks.setTracks(allTracks);
        state->setTracks(&tracks);
        state->setLoaded(true);
        state->focusChanged(true);
        state->key(Qt::Key_Down, Qt::NoModifier);
        // Focus and arrow have queued a load request, the overlay and a scroll by now. Deleting a
        // QObject removes the events posted to it, so the calls below find none of that work to
        // run.
        delete state;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(reactions, 0);
    }

    void status_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("error");
        QTest::addColumn<SubtitleTrackList>("tracks");
        QTest::addColumn<SubtitlePickerViewModel::Status>("status");
        QTest::addColumn<QString>("text");
        const QString failure =
            u"Could not load subtitle languages. Retry or turn Download subs off. Boom"_s;
        const QString noSubtitles = u"No subtitles available. You can still create this clip."_s;
        const QString enterLink =
            u"Enter a valid YouTube URL, then focus here to load languages."_s;
        using S = SubtitlePickerViewModel::Status;
        QTest::addRow("nothing loaded yet")
            << false << false << QString() << SubtitleTrackList{} << S::EnterLink << enterLink;
        // Loading outranks the hint to enter a link: both rows have nothing loaded, and the
        // loading flag alone makes the line empty.
        QTest::addRow("loading") << true << false << QString() << SubtitleTrackList{} << S::None
                                 << QString();
        QTest::addRow("loaded, none offered")
            << false << true << QString() << SubtitleTrackList{} << S::NoSubtitles << noSubtitles;
        QTest::addRow("loaded with languages")
            << false << true << QString() << allTracks << S::None << QString();
        // The error text is shown word for word, with nothing added before or after it.
        QTest::addRow("failed: the error alone")
            << false << false << failure << SubtitleTrackList{} << S::LoadError << failure;
        QTest::addRow("an error outranks no subtitles")
            << false << true << failure << SubtitleTrackList{} << S::LoadError << failure;
        // An error outranks loading too, so the message stays up during a retry for as long as the
        // error is set.
        QTest::addRow("an error while loading again")
            << true << false << failure << SubtitleTrackList{} << S::LoadError << failure;
    }
    void status() {
        QFETCH(bool, loading);
        QFETCH(bool, loaded);
        QFETCH(QString, error);
        QFETCH(SubtitleTrackList, tracks);
        Picker picker(tracks, {}, loaded);
        picker.state.setLoading(loading);
        picker.state.setLoadError(error);
        QTEST(picker.state.status(), "status");
        QTEST(picker.state.statusText(), "text");
    }

    void rateLimitNote_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("shown");
        // 5 and 6 are the two sides of the limit: the note starts at the sixth chosen track.
        QTest::addRow("5") << 5 << false;
        QTest::addRow("6") << 6 << true;
    }
    void rateLimitNote() {
        QFETCH(int, chosen);
        // first() needs a count no larger than the list. `allTracks` has six entries, so a row
        // above 6 would need more tracks.
        Picker picker(allTracks, allTracks.first(chosen));
        QTEST(picker.state.isRateLimitNoteShown(), "shown");
    }
};

// Creates a QCoreApplication without a GUI, which is enough here: posted events need an
// application object, and the key codes are plain numbers from the Qt namespace.
QTEST_GUILESS_MAIN(TestSubtitlePicker)
#include "test_subtitle_picker_view_model.moc"
