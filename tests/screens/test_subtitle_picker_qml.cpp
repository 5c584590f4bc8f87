// The real SubtitlePicker in a window, wired to a controller over a fake catalog the way the
// workspace screen wires it, driven with real key and mouse events.
#include "app_main.h"
#include "controller_fakes.h"
#include "qml_test_helpers.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// The picker as the form holds it (data/PickerHarness.qml).
QUrl harnessUrl() {
    // The path hangs on TESSARO_SOURCE_DIR. When it is unset the variable reads as an empty
    // string, the QML file is looked for under the root directory, and show() returns false.
    return QUrl::fromLocalFile(qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                               u"/tests/screens/data/PickerHarness.qml"_s);
}

SubtitleTrack manual(const QString &code, const QString &name) {
    return SubtitleTrack(code, name, SubtitleKind::manual);
}

// Ten languages, so that the list scrolls; the controller sorts them by name.
SubtitleTrackList languages() {
    // Sorted and without English, which starts out chosen, the rows are 0 Arabic, 1 Chinese, 2
    // Dutch, 3 French, 4 German, 5 Italian and so on. The row numbers and counts in the tests rest
    // on this list.
    return {manual(u"en"_s, u"English"_s), manual(u"ar"_s, u"Arabic"_s),
            manual(u"zh"_s, u"Chinese"_s), manual(u"nl"_s, u"Dutch"_s),
            manual(u"fr"_s, u"French"_s),  manual(u"de"_s, u"German"_s),
            manual(u"it"_s, u"Italian"_s), manual(u"ja"_s, u"Japanese"_s),
            manual(u"pl"_s, u"Polish"_s),  manual(u"es"_s, u"Spanish"_s)};
}

} // namespace

// Each test builds its own picker with show(), which must come first because the helpers
// dereference what it creates. Most then call focusAndLoad() to reach the usual starting point:
// field focused, languages loaded, list open and row 0 highlighted. cleanup() takes it all down
// again.
class TestSubtitlePickerQml : public QObject {
    Q_OBJECT

    std::unique_ptr<ControllerHarness> m_harness;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Not owned here: show() makes the window its parent, so it dies with m_window.
    QQuickItem *m_root = nullptr;

    ClipController &controller() { return *m_harness->controller; }
    // Searches the object tree under the root by objectName, at any depth, and returns null when
    // nothing of that type and name exists.
    template <typename T = QQuickItem> T *find(const QString &name) {
        return m_root->findChild<T *>(name);
    }
    // Track ids join kind and code, so English is looked up as "subtitleChip:manual:en". A null
    // result is how the tests tell that a chip is gone.
    QQuickItem *chip(const QString &trackId) {
        return findItem(m_root, u"subtitleChip:"_s + trackId);
    }
    QQuickItem *field() { return find(u"subtitleSearchField"_s); }
    QQuickItem *picker() { return find(u"picker"_s); }
    QObject *popup() { return find<QObject>(u"subtitleSuggestions"_s); }
    bool popupShown() { return popup()->property("visible").toBool(); }
    QQuickItem *list() { return find(u"subtitleSuggestionList"_s); }
    // Finds the view model by its class name among the picker's direct children, so the tests need
    // no header for it and read its state through properties.
    QObject *pickerState() {
        for (QObject *child : picker()->children()) {
            if (child->inherits("tessaro::SubtitlePickerViewModel"))
                return child;
        }
        return nullptr;
    }
    int highlightIndex() { return pickerState()->property("highlightIndex").toInt(); }
    QStringList selectedIds() { return controller().selectedSubtitleTrackModel()->trackIds(); }

    // A window with the picker at `pickerY`, shown and active.
    bool show(qreal pickerY = 40) {
        // The controller has to exist before the QML that is handed it below, and the engine
        // before the component it loads.
        m_harness = std::make_unique<ControllerHarness>();
        m_engine = std::make_unique<QQmlEngine>();
        initializeEngine(*m_engine);
        QQmlComponent component(m_engine.get(), harnessUrl());
        // A local file is loaded at once, so a component that is not ready here has failed, and
        // its errors go to the test log.
        if (!component.isReady()) {
            qWarning() << component.errors();
            return false;
        }
        // Passed as initial properties, the controller and the position are in place before the
        // bindings are first evaluated; set after creation, they would leave those bindings
        // without a controller for a moment.
        QObject *made = component.createWithInitialProperties(
            {{u"controller"_s, QVariant::fromValue(m_harness->controller.get())},
             {u"pickerY"_s, pickerY}});
        if (!made) {
            qWarning() << component.errors();
            return false;
        }
        m_root = qobject_cast<QQuickItem *>(made);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(600, 720);
        // Two different parents: the parent item puts the picker into the window's scene, while
        // the QObject parent makes the window delete it.
        m_root->setParentItem(m_window->contentItem());
        m_root->setParent(m_window.get());
        m_window->show();
        m_window->requestActivate();
        // Focus and key events depend on an active window, so a test must not go on before this
        // succeeds.
        return QTest::qWaitForWindowActive(m_window.get());
    }

    // Clicks into the field and answers the load it starts with `tracks`.
    void focusAndLoad(const SubtitleTrackList &tracks = languages()) {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(field()));
        QTRY_VERIFY(field()->hasActiveFocus());
        // The pointer out of the way, so that no row is highlighted by hovering.
        QTest::mouseMove(m_window.get(), QPoint(590, 710));
        // The fake catalog holds each load until the test answers it. Exactly one is expected
        // here, so last() is the load that the click began.
        QTRY_VERIFY(m_harness->catalog && m_harness->catalog->loads.size() == 1);
        m_harness->catalog->loads.last().result.resolve(tracks);
        QTRY_VERIFY(controller().subtitlesLoaded());
        QTRY_VERIFY(popupShown());
    }

    // The delete button inside a chip.
    static QQuickItem *deleteButtonOf(QQuickItem *chip) { return buttonIn(chip); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // The key goes to the window, not to a given item, so it lands wherever the focus is, as
        // it would for a user.
        QTest::keyClick(m_window.get(), key, modifiers);
    }
    void type(const QString &text) { typeText(m_window.get(), text); }
    // Bounds in window coordinates, so that items with different parents can be compared.
    QRectF sceneRect(const QQuickItem *item) {
        return QRectF(item->mapToScene(QPointF(0, 0)), item->size());
    }

private Q_SLOTS:
    void cleanup() {
        // Runs after each test and each data row, failed ones too. The window goes first and takes
        // the QML items with it, then the engine that made them, and last the harness whose
        // controller they use.
        m_window.reset();
        m_engine.reset();
        m_harness.reset();
        m_root = nullptr;
    }

    void listShowsOnlyOnceTheLanguagesAreLoaded() {
        QVERIFY(show());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(field()));
        QTRY_VERIFY(field()->hasActiveFocus());
        // A click into an unfocused field asks twice; the controller loads once.
        QTRY_COMPARE(m_root->property("loadRequests").toInt(), 2);
        QCOMPARE(m_harness->catalog->loads.size(), 1);
        QVERIFY(controller().isSubtitleLoading());
        // Being open and being visible are separate: the picker counts as open while the load
        // runs, but the popup must stay hidden. Handling the pending events first gives a popup
        // that shows too early the chance to be caught.
        QTRY_VERIFY(pickerState()->property("open").toBool());
        QCoreApplication::processEvents();
        QVERIFY(!popupShown());

        m_harness->catalog->loads.last().result.resolve(languages());
        QTRY_VERIFY(popupShown());
        QCOMPARE(list()->property("count").toInt(), 9); // English is chosen already
        QCOMPARE(highlightIndex(), 0);
        QCOMPARE(selectedIds(), QStringList{u"manual:en"_s});
        QVERIFY(chip(u"manual:en"_s));
    }

    void firstUpOnAClosedListHighlightsTheFirst() {
        QVERIFY(show());
        focusAndLoad();
        // Two presses move the highlight from 0 to 2, so the 0 expected after reopening can only
        // come from a reset. The Up that reopens the list does not also move the highlight.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(highlightIndex(), 2);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!popupShown());
        key(Qt::Key_Up);
        QTRY_VERIFY(popupShown());
        QCOMPARE(highlightIndex(), 0);
        QCOMPARE(m_root->property("keysPassedOn").toInt(), 0);
    }

    void downOnAFreshListHighlightsTheSecond() {
        QVERIFY(show());
        focusAndLoad();
        QCOMPARE(highlightIndex(), 0);
        key(Qt::Key_Down);
        QCOMPARE(highlightIndex(), 1);
    }

    void arrowsWithoutMatchesOpenTheListAndAreConsumed() {
        QVERIFY(show());
        focusAndLoad();
        type(u"zzz"_s);
        QCOMPARE(field()->property("text").toString(), u"zzz"_s);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!popupShown());
        // Between the first and second of three characters, so that an arrow key reaching the text
        // field and moving the cursor either way would show.
        field()->setProperty("cursorPosition", 1);
        // Read after the typing and Escape, so that the comparison below measures the two arrow
        // keys alone.
        const int passed = m_root->property("keysPassedOn").toInt();
        key(Qt::Key_Down);
        QTRY_VERIFY(popupShown());
        QCOMPARE(list()->property("count").toInt(), 0);
        key(Qt::Key_Up);
        QCOMPARE(m_root->property("keysPassedOn").toInt(), passed);
        QCOMPARE(field()->property("cursorPosition").toInt(), 1);
    }

    void enterOnAClosedListReachesTheField() {
        QVERIFY(show());
        focusAndLoad();
        key(Qt::Key_Escape);
        QTRY_VERIFY(!popupShown());
        // The field is known here only as a QQuickItem, which has no accepted signal of its own,
        // so the spy has to name the signal as a string.
        QSignalSpy accepted(field(), SIGNAL(accepted()));
        key(Qt::Key_Return);
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(selectedIds(), QStringList{u"manual:en"_s});
    }

    void addClearsTheSearchAndKeepsTheFocusAndTheList() {
        QVERIFY(show());
        focusAndLoad();
        type(u"ger"_s);
        // Return adds the highlighted row, so the filter must have left only German before it is
        // pressed; with the full list, row 0 would be Arabic.
        QTRY_COMPARE(list()->property("count").toInt(), 1);
        key(Qt::Key_Return);
        QCOMPARE(selectedIds(), QStringList({u"manual:en"_s, u"manual:de"_s}));
        QVERIFY(chip(u"manual:de"_s));
        QCOMPARE(field()->property("text").toString(), QString());
        QVERIFY(field()->hasActiveFocus());
        // Lets any closing that was queued by the add take effect before the list is checked. With
        // the search cleared, ten languages less the two chosen leave 8.
        QCoreApplication::processEvents();
        QVERIFY(popupShown());
        QCOMPARE(list()->property("count").toInt(), 8);
        QCOMPARE(highlightIndex(), 0);
        // The keypad's Enter adds nothing.
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(selectedIds().size(), 2);
    }

    void clickingARowAddsItAndTheFieldKeepsTheFocus() {
        QVERIFY(show());
        focusAndLoad();
        // The third row, once built: Dutch (Arabic, Chinese, Dutch, ...; English is chosen).
        QQuickItem *third = nullptr;
        // Rows are built on demand and itemAtIndex gives null until then, so the call is repeated
        // until it returns an item. It goes through invokeMethod because the list is held as a
        // plain QQuickItem.
        QTRY_VERIFY(QMetaObject::invokeMethod(list(), "itemAtIndex",
                                              Q_RETURN_ARG(QQuickItem *, third), Q_ARG(int, 2)) &&
                    third);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(third));
        // The ids keep the order of choosing: Dutch follows English although it sorts before it by
        // name.
        QCOMPARE(selectedIds(), QStringList({u"manual:en"_s, u"manual:nl"_s}));
        QVERIFY(field()->hasActiveFocus());
        QCoreApplication::processEvents();
        QVERIFY(popupShown());

        // A press anywhere else closes the list and takes the focus from the field.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(560, 700));
        QTRY_VERIFY(!popupShown());
        QVERIFY(!field()->hasActiveFocus());
        QVERIFY(!pickerState()->property("open").toBool());
    }

    void highlightScrollsIntoViewWithoutAnimation() {
        QVERIFY(show());
        focusAndLoad();
        // The scroll positions below hold only for the full height, so wait until the list has
        // reached it.
        QTRY_COMPARE(list()->height(), 280.0);
        for (int press = 0; press < 5; ++press)
            key(Qt::Key_Down);
        QCOMPARE(highlightIndex(), 5);
        // Row 5 ends at 384; the 280-high list shows it whole from 104 on.
        QTRY_COMPARE(list()->property("contentY").toReal(), 104.0);
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        QCOMPARE(highlightIndex(), 1);
        // Six rows ending at 384 make 64 each. Rows 4 to 2 are still whole at 104, so the view
        // stays put; row 1 begins at 64, above the visible part, and the list scrolls up just far
        // enough to show it.
        QTRY_COMPARE(list()->property("contentY").toReal(), 64.0);
    }

    // Below the field, or above the chips (English is chosen already) when the field sits low:
    // never over the field or the chips.
    void placement_data() {
        QTest::addColumn<qreal>("pickerY");
        QTest::addColumn<bool>("upwards");
        QTest::addRow("room below") << 40.0 << false;
        // The window is 720 high, so at 620 no more than 100 is left below the picker's top, too
        // little for the 280-high list. At 40 there is ample room.
        QTest::addRow("near the bottom of the window") << 620.0 << true;
    }
    void placement() {
        QFETCH(qreal, pickerY);
        QFETCH(bool, upwards);
        QVERIFY(show(pickerY));
        focusAndLoad();
        QVERIFY(chip(u"manual:en"_s));
        // The popup itself is not an item and has no place in the scene, so its content item is
        // measured, once it has its full height.
        auto *frame = popup()->property("contentItem").value<QQuickItem *>();
        QVERIFY(frame);
        QTRY_COMPARE(frame->height(), 280.0);
        const QRectF anchor = sceneRect(field());
        const QRectF shown = sceneRect(frame);
        QCOMPARE(shown.left(), anchor.left());
        QCOMPARE(shown.width(), anchor.width());
        // Opening upwards, the list ends at the top of the picker and not of the field, because
        // the chips lie between the two.
        if (upwards)
            QCOMPARE(shown.bottom(), sceneRect(picker()).top());
        else
            QCOMPARE(shown.top(), anchor.bottom());
        // Runs from the picker's top left corner to the field's bottom right and so covers the
        // chips as well. Edges that merely touch do not count as intersecting, which lets the list
        // sit flush against either side.
        const QRectF chipsAndField(sceneRect(picker()).topLeft(), anchor.bottomRight());
        QVERIFY(!shown.intersects(chipsAndField));
    }

    // A chip removed with the mouse changes nothing else: the search field keeps the focus and
    // the list stays open, wherever it opened; with the focus elsewhere, the field gets it.
    void clickingAChipsButtonRemovesItAndTheFieldKeepsTheFocus_data() { placement_data(); }
    void clickingAChipsButtonRemovesItAndTheFieldKeepsTheFocus() {
        // Only the position is needed from the shared rows: the same behaviour is expected
        // whichever way the list opened.
        QFETCH(qreal, pickerY);
        QVERIFY(show(pickerY));
        focusAndLoad();
        controller().selectSubtitleTracksById({u"manual:en"_s, u"manual:de"_s});
        QTRY_VERIFY(chip(u"manual:de"_s));
        // Laid out: the chips above the field.
        QTRY_VERIFY(
            !sceneRect(deleteButtonOf(chip(u"manual:de"_s))).intersects(sceneRect(field())));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          centreOf(deleteButtonOf(chip(u"manual:de"_s))));
        QTRY_COMPARE(selectedIds(), QStringList{u"manual:en"_s});
        QVERIFY(field()->hasActiveFocus());
        QCoreApplication::processEvents();
        QVERIFY(popupShown());

        // From outside the picker: the field gets the focus.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(560, 700));
        QTRY_VERIFY(!field()->hasActiveFocus());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          centreOf(deleteButtonOf(chip(u"manual:en"_s))));
        // The last chip can go too: an empty selection is allowed and English is not put back.
        QTRY_COMPARE(selectedIds(), QStringList());
        QVERIFY(field()->hasActiveFocus());
    }

    void chipsSurviveAddingAndRemovingOthers() {
        QVERIFY(show());
        focusAndLoad();
        // A QPointer turns null when its item is deleted, so a chip that was destroyed and built
        // anew is noticed, which a plain pointer could miss if the address were used again.
        const QPointer<QQuickItem> english = chip(u"manual:en"_s);
        QVERIFY(english);
        controller().selectSubtitleTracksById({u"manual:en"_s, u"manual:fr"_s, u"manual:de"_s});
        QTRY_VERIFY(chip(u"manual:de"_s));
        QCOMPARE(chip(u"manual:en"_s), english.data());
        const QPointer<QQuickItem> german = chip(u"manual:de"_s);

        // Tab order: the chips' delete buttons come before the field.
        key(Qt::Key_Backtab);
        QQuickItem *focused = m_window->activeFocusItem();
        QVERIFY(focused);
        // German is the last chip, so one step back from the field lands on its button.
        QCOMPARE(focused, deleteButtonOf(german));
        QCOMPARE(QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name),
                 u"Remove German"_s);

        // French goes (as from another view of the selection): the German button keeps the focus.
        controller().selectSubtitleTracksById({u"manual:en"_s, u"manual:de"_s});
        QTRY_VERIFY(!chip(u"manual:fr"_s));
        // Both chips must be the same items as before. If the whole row were rebuilt when French
        // leaves, the focused button would be destroyed and the keyboard user would lose their
        // place.
        QVERIFY(english && german);
        QCOMPARE(chip(u"manual:en"_s), english.data());
        QCOMPARE(m_window->activeFocusItem(), deleteButtonOf(german));

        // Space on the focused delete button removes German.
        key(Qt::Key_Space);
        QTRY_COMPARE(selectedIds(), QStringList{u"manual:en"_s});
        QCOMPARE(chip(u"manual:en"_s), english.data());
    }

    void accessibleNamesAndTheLiveRegion() {
        QVERIFY(show());
        QAccessibleInterface *search = QAccessible::queryAccessibleInterface(field());
        QVERIFY(search);
        QCOMPARE(search->text(QAccessible::Name), u"Subtitle languages"_s);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(field()));
        QTRY_VERIFY(m_harness->catalog && m_harness->catalog->loads.size() == 1);
        // Fails the first load, to bring up the error text and the retry button.
        m_harness->catalog->loads.last().result.reject(FormatFailure(u"No network."_s));
        QTRY_VERIFY(!controller().subtitleError().value_or(QString()).isEmpty());
        auto *status = find(u"subtitleStatus"_s);
        QTRY_VERIFY(status->isVisible());
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(status);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        // Compared with the controller's own text and not with a literal, so the test holds
        // whatever wording the controller builds from the failure.
        QCOMPARE(alert->text(QAccessible::Name), *controller().subtitleError());
        QVERIFY(find(u"subtitleRetryButton"_s)->isVisible());
        QVERIFY(!popupShown());

        // Retry loads again; the languages arrive and the list shows in the focused field.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          centreOf(find(u"subtitleRetryButton"_s)));
        QTRY_COMPARE(m_harness->catalog->loads.size(), 2);
        // The list shows only with the picker open, so the field is clicked again while the second
        // load is pending. Asking during a load starts no further one, so last() is still the
        // retry.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(field()));
        m_harness->catalog->loads.last().result.resolve(languages());
        QTRY_VERIFY(popupShown());
        QVERIFY(!status->isVisible());
        QAccessibleInterface *suggestions = QAccessible::queryAccessibleInterface(list());
        QCOMPARE(suggestions->role(), QAccessible::List);
    }
};

// Windows, focus and accessibility need a GUI application, which this main creates before it runs
// the tests.
QTEST_MAIN(TestSubtitlePickerQml)
#include "test_subtitle_picker_qml.moc"
