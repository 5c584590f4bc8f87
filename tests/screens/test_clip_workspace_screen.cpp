// The real workspace screen under the offscreen platform, driven with real key and mouse events
// and clipboard pastes; its controller works over the fakes, so every wait ends when the test
// says.
#include "app_main.h"
#include "controller_fakes.h"
#include "qml_test_helpers.h"
#include "render_support.h"
#include "screens/workspace/clip_workspace_view_model.h"
#include "screens/workspace/picker/subtitle_picker_view_model.h"
#include "controllers/tool_setup.h"
#include "theme/app_theme.h"
#include "theme/theme_mode.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

const QString canonical = u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s;

} // namespace

class TestClipWorkspaceScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ControllerHarness> m_harness;
    std::unique_ptr<QQuickView> m_view;

    QQuickItem *item(const QString &name) const {
        auto *found = m_view->rootObject()->findChild<QQuickItem *>(name);
        if (!found)
            qWarning("No item named %s", qPrintable(name));
        return found;
    }
    ClipWorkspaceViewModel *model() const {
        return m_view->rootObject()->property("workspaceModel").value<ClipWorkspaceViewModel *>();
    }
    ClipController *controller() const { return model()->controller(); }

    void click(QQuickItem *target) { clickItem(m_view.get(), target); }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(m_view.get(), Qt::Key(key), modifiers);
    }
    void type(const QString &text) { typeText(m_view.get(), text); }
    QString activeName() const {
        QQuickItem *focused = m_view->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
    // Clicks into a field and replaces its whole text by typing.
    void typeInto(const QString &name, const QString &text) {
        click(item(name));
        key(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }
    // The form filled for a clip without subtitles, by keyboard and mouse.
    void fillForm(const QString &folder) {
        typeInto(u"urlField"_s, canonical);
        typeInto(u"endField"_s, u"0:40"_s);
        click(item(u"subtitlesSwitch"_s));
        typeInto(u"outputFolderField"_s, folder);
    }

    // The screen as it is now, light and dark, as renders/NAME-light.png and NAME-dark.png.
    void renderLightAndDark(const QString &name) {
        AppTheme *theme = m_view->engine()->singletonInstance<AppTheme *>(
            qmlTypeId("Tessaro", 1, 0, "AppTheme"));
        QVERIFY(theme);
        for (const bool dark : {false, true}) {
            theme->setDarkWithoutTransition(dark);
            const QImage frame = grabFrame(*m_view);
            QVERIFY(frame.save(rendersFolder() + u"/%1-%2.png"_s.arg(
                                                     name, dark ? u"dark"_s : u"light"_s)));
        }
        theme->setDarkWithoutTransition(false);
    }

    // The screen over `harness`'s controller, shown and active.
    void showScreen(std::unique_ptr<ControllerHarness> harness) {
        m_view.reset();
        m_harness = std::move(harness);
        m_view = std::make_unique<QQuickView>();
        initializeEngine(*m_view->engine());
        m_view->setInitialProperties(
            {{u"themeMode"_s, int(ThemeMode::light)},
             {u"controller"_s, QVariant::fromValue(m_harness->controller.get())}});
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->setSource(QUrl(u"qrc:/Tessaro/screens/workspace/ClipWorkspace.qml"_s));
        QCOMPARE(m_view->status(), QQuickView::Ready);
        m_view->resize(1200, 800);
        m_view->show();
        m_view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
    }

    void init() { showScreen(std::make_unique<ControllerHarness>()); }
    void cleanup() {
        m_view.reset();
        m_harness.reset();
    }

    void aPastedTimestampedLinkFillsStart() {
        click(item(u"urlField"_s));
        QGuiApplication::clipboard()->setText(u"https://youtu.be/dQw4w9WgXcQ?t=90"_s);
        key(Qt::Key_V, Qt::ControlModifier);
        QQuickItem *url = item(u"urlField"_s);
        QQuickItem *start = item(u"startField"_s);
        QCOMPARE(url->property("text").toString(), canonical);
        QCOMPARE(start->property("text").toString(), u"01:30"_s);
        QCOMPARE(url->property("cursorPosition").toInt(), canonical.size());
        QCOMPARE(url->property("selectedText").toString(), QString());
        QCOMPARE(start->property("cursorPosition").toInt(), 5);
        // Typing goes on at the end of the filled link.
        type(u"x"_s);
        QCOMPARE(model()->urlInput(), canonical + u"x"_s);
        QCOMPARE(model()->startInput(), u"01:30"_s);
    }

    void typingALinkFillsNothing() {
        click(item(u"endField"_s));
        type(u"youtu.be/dQw4w9WgXcQ?t=90"_s);
        QCOMPARE(item(u"endField"_s)->property("text").toString(), u"youtu.be/dQw4w9WgXcQ?t=90"_s);
        QCOMPARE(model()->urlInput(), QString());
    }

    void enterInTheFolderFieldCreatesTheClip() {
        const QString folder = QDir::tempPath() + u"/typed clips"_s;
        fillForm(folder);
        QCOMPARE(controller()->outputDirectory(), folder);
        key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->jobs().size(), 1, 20000);
        const ClipRequestPtr request = controller()->jobs()[0]->request;
        QCOMPARE(request->outputDirectory(), folder);
        QCOMPARE(request->endSeconds(), 40);
        QVERIFY(!request->includeSubtitles());
        // Done: the field let go of the focus.
        QVERIFY(!item(u"outputFolderField"_s)->hasActiveFocus());
    }

    void theButtonReadsAddToQueueWhileAClipIsMade() {
        fillForm(u"/tmp/clips"_s);
        QQuickItem *button = item(u"createButton"_s);
        QCOMPARE(button->property("text").toString(), u"Create clip"_s);
        click(button);
        QTRY_VERIFY_WITH_TIMEOUT(m_harness->pipeline && m_harness->pipeline->runs.size() == 1,
                                 20000);
        QCOMPARE(button->property("text").toString(), u"Add to queue"_s);
        click(button);
        QTRY_COMPARE_WITH_TIMEOUT(controller()->jobs().size(), 2, 20000);
        m_harness->pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_harness->pipeline->runs.size(), 2, 20000);
        m_harness->pipeline->complete(1, u"/tmp/clips/b.mkv"_s);
        QTRY_COMPARE_WITH_TIMEOUT(button->property("text").toString(), u"Create clip"_s, 20000);
    }

    void tabGoesThroughTheFormInVisualOrder() {
        click(item(u"urlField"_s));
        const QStringList expected{u"startField"_s,          u"endField"_s,
                                   u"outputFolderField"_s,   u"chooseFolderButton"_s,
                                   u"qualityDropDown"_s,     u"subtitlesSwitch"_s,
                                   u"autoSubtitlesSwitch"_s, u"subtitleSearchField"_s,
                                   u"createButton"_s};
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            key(Qt::Key_Tab);
            visited << activeName();
        }
        QCOMPARE(visited, expected);
        // Enter presses the focused button.
        key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(model()->formError(), u"Enter a valid YouTube video URL."_s,
                                  20000);
        key(Qt::Key_Backtab);
        QCOMPARE(activeName(), u"subtitleSearchField"_s);
    }

    // Enter in the link and time fields is "next", as the on-screen keyboard's key says: the focus
    // moves on; nothing is created before the form is done.
    void enterMovesOnFromTheLinkAndTimeFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("key");
        QTest::addRow("URL, Return") << u"urlField"_s << u"startField"_s << int(Qt::Key_Return);
        QTest::addRow("Start, Enter") << u"startField"_s << u"endField"_s << int(Qt::Key_Enter);
        QTest::addRow("End, Return")
            << u"endField"_s << u"outputFolderField"_s << int(Qt::Key_Return);
    }
    void enterMovesOnFromTheLinkAndTimeFields() {
        QFETCH(QString, field);
        QFETCH(QString, next);
        QFETCH(int, key);
        typeInto(u"urlField"_s, canonical);
        click(item(field));
        QCOMPARE(activeName(), field);
        this->key(key);
        QCOMPARE(activeName(), next);
        QCOMPARE(controller()->jobs().size(), 0);
        QCOMPARE(model()->formError(), std::optional<QString>());
    }

    // In a window too short for the form, the page follows the focus: Tab down to "Create clip"
    // and Shift+Tab back up to the link both end with the focused control in view.
    void thePageFollowsTheFocus() {
        m_view->resize(700, 420);
        QTRY_COMPARE(m_view->rootObject()->height(), 420.0);
        const auto inView = [this](const QString &name) {
            QQuickItem *target = item(name);
            const QRectF box = target->mapRectToScene(target->boundingRect());
            return box.top() >= 0 && box.bottom() <= m_view->height();
        };
        click(item(u"urlField"_s));
        QVERIFY(!inView(u"createButton"_s));
        for (int tabs = 0; activeName() != u"createButton"_s; ++tabs) {
            QVERIFY2(tabs < 20, "Tab never reached the Create button");
            key(Qt::Key_Tab);
            QTRY_VERIFY2(inView(activeName()), qPrintable(activeName()));
        }
        const QImage frame = grabFrame(*m_view);
        QVERIFY(frame.save(rendersFolder() + u"/workspace-compact-tabbed-to-create.png"_s));
        for (int tabs = 0; activeName() != u"urlField"_s; ++tabs) {
            QVERIFY2(tabs < 20, "Shift+Tab never reached the link field");
            key(Qt::Key_Backtab);
            QTRY_VERIFY2(inView(activeName()), qPrintable(activeName()));
        }
    }

    // Text or a link dropped anywhere on the screen goes into the URL field as a paste there
    // would (a timestamped link fills Start too); a file or an image is refused.
    // A tools folder without its tools: one row above the form says so, offers to get them and
    // leads to the about dialog's tools section.
    void missingToolsRowOffersToGetThem() {
        QQuickItem *row = item(u"toolsRow"_s);
        QVERIFY(row);
        QVERIFY(!row->isVisible());
        QCOMPARE(row->height(), 0.0);
        controller()->setup()->check();
        QTRY_VERIFY_WITH_TIMEOUT(row->isVisible(), 20000);
        QCOMPARE(item(u"toolsMissingText"_s)->property("text").toString(),
                 ToolSetup::missingSentence(
                     {u"yt-dlp"_s, u"ffmpeg"_s, u"ffprobe"_s, u"deno"_s}));
        QAccessibleInterface *message =
            QAccessible::queryAccessibleInterface(item(u"toolsMissingText"_s));
        QCOMPARE(message->role(), QAccessible::AlertMessage);
        QVERIFY(item(u"getToolsButton"_s)->isVisible());
        QVERIFY(!item(u"cancelGettingToolsButton"_s)->isVisible());
        // Above the form.
        QVERIFY(row->mapToScene({0, row->height()}).y() <=
                item(u"urlField"_s)->mapToScene({0, 0}).y());
        // The folder field's label settles after the first frames; the renders are for a look.
        QTest::qWait(400);
        renderLightAndDark(u"tools-row-missing"_s);

        click(item(u"toolDetailsButton"_s));
        QObject *about = m_view->rootObject()->findChild<QObject *>(u"aboutDialog"_s);
        QVERIFY(about);
        QTRY_VERIFY(about->property("opened").toBool());
    }

    // The row while the tools come (bar, bytes, Cancel) and after a failure (its message, Get
    // tools again), light and dark, against a release server that stalls or has nothing.
    void toolsRowWhileGettingAndAfterAFailure() {
        QTemporaryDir served;
        QTemporaryDir tools;
        QVERIFY(served.isValid() && tools.isValid());
        QFile release(served.filePath(u"yt-dlp_linux"_s));
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.write(QByteArray(4'000'000, 'x'));
        release.close();
        QFile sums(served.filePath(u"SHA2-256SUMS"_s));
        QVERIFY(sums.open(QIODevice::WriteOnly));
        sums.write(QByteArray(64, '0') + "  yt-dlp_linux\n");
        sums.close();
        QProcess server;
        server.start(u"python3"_s, {qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                                        u"/tests/support/release-server.py"_s,
                                    served.path()});
        QVERIFY(server.waitForReadyRead());
        const QString base = u"http://127.0.0.1:%1/"_s.arg(server.readLine().trimmed().toInt());
        const auto stop = qScopeGuard([&server] {
            qunsetenv("TESSARO_TOOLS_MIRROR");
            server.closeWriteChannel();
            server.waitForFinished();
        });
        showScreen(std::make_unique<ControllerHarness>(std::chrono::hours(1),
                                                       BundledTools(tools.path())));
        ToolSetup *setup = controller()->setup();
        const auto render = [&](const QString &state) {
            QTest::qWait(400); // the folder field's label settles; the renders are for a look
            renderLightAndDark(u"tools-row-"_s + state);
        };

        qputenv("TESSARO_TOOLS_MIRROR", (base + u"stall/"_s).toUtf8());
        setup->check();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"getToolsButton"_s)->isVisible(), 20000);
        setup->getTools();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"toolsProgressBar"_s)->isVisible(), 20000);
        QVERIFY(item(u"cancelGettingToolsButton"_s)->isVisible());
        QVERIFY(!item(u"getToolsButton"_s)->isVisible());
        render(u"downloading"_s);
        click(item(u"cancelGettingToolsButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(item(u"getToolsButton"_s)->isVisible(), 20000);

        qputenv("TESSARO_TOOLS_MIRROR", (base + u"missing/"_s).toUtf8());
        QSignalSpy checked(setup, &ToolSetup::changed);
        setup->check();
        // A check says what it found when it ends (at once, when it had nothing to run).
        QTRY_VERIFY_WITH_TIMEOUT(!checked.isEmpty(), 20000);
        setup->getTools();
        QTRY_VERIFY_WITH_TIMEOUT(item(u"toolsErrorText"_s)->isVisible(), 20000);
        QVERIFY(item(u"toolsErrorText"_s)->property("text").toString().contains(u"HTTP error 404"_s));
        QVERIFY(item(u"getToolsButton"_s)->isVisible());
        render(u"failed"_s);
    }

    // Closing the window with clips queued or running asks first; Escape or "Keep working"
    // keeps everything, "Quit" closes. With nothing unfinished it closes at once.
    void closingWithUnfinishedClipsAsksFirst() {
        QObject *dialog = m_view->rootObject()->findChild<QObject *>(u"quitDialog"_s);
        QVERIFY(dialog);
        const auto inDialog = [&](const QString &name) {
            return m_view->contentItem()->findChild<QQuickItem *>(name);
        };
        const auto closeAndExpectTheQuestion = [&](const QString &question) {
            m_view->close();
            QTRY_VERIFY(dialog->property("opened").toBool());
            QVERIFY(m_view->isVisible());
            QCOMPARE(inDialog(u"quitQuestion"_s)->property("text").toString(), question);
            QCOMPARE(m_view->activeFocusItem(), inDialog(u"keepWorkingButton"_s));
        };
        controller()->add(makeRequest(u"aaaaaaaaaaa"_s));
        closeAndExpectTheQuestion(u"1 clip is not finished. Quit anyway?"_s);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(m_view->isVisible());

        controller()->add(makeRequest(u"bbbbbbbbbbb"_s));
        closeAndExpectTheQuestion(u"2 clips are not finished. Quit anyway?"_s);
        renderLightAndDark(u"quit-dialog"_s);
        click(inDialog(u"keepWorkingButton"_s));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(m_view->isVisible());
        QCOMPARE(controller()->jobs().size(), 2);

        m_view->close();
        QTRY_VERIFY(dialog->property("opened").toBool());
        click(inDialog(u"quitButton"_s));
        QTRY_VERIFY(!m_view->isVisible());
    }

    void closingWithNothingUnfinishedClosesAtOnce() {
        controller()->add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_COMPARE(m_harness->pipeline ? m_harness->pipeline->runs.size() : 0, 1);
        m_harness->pipeline->complete(0, u"/tmp/a.mkv"_s);
        QTRY_COMPARE(controller()->queue()->unfinishedCount(), 0);
        m_view->close();
        QVERIFY(!m_view->isVisible());
    }

    void aDroppedLinkFillsTheForm_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("text") << u"text"_s << true;
        QTest::addRow("link") << u"link"_s << true;
        QTest::addRow("file") << u"file"_s << false;
        QTest::addRow("image") << u"image"_s << false;
    }
    void aDroppedLinkFillsTheForm() {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        QMimeData data;
        if (kind == u"text"_s)
            data.setText(u"  https://youtu.be/dQw4w9WgXcQ?t=90 "_s);
        else if (kind == u"link"_s)
            data.setUrls({QUrl(u"https://youtu.be/dQw4w9WgXcQ?t=90"_s)});
        else if (kind == u"file"_s)
            data.setUrls({QUrl::fromLocalFile(u"/tmp/clip.mkv"_s)});
        else
            data.setImageData(QImage(4, 4, QImage::Format_RGB32));
        // Over the queue panel, away from any field.
        const QPointF at = item(u"queuePanel"_s)->mapToScene({40, 40});
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_view.get(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_view.get(), &move);
        QCOMPARE(move.isAccepted(), accepted);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_view.get(), &drop);
        if (accepted) {
            QCOMPARE(model()->urlInput(), canonical);
            QCOMPARE(model()->startInput(), u"01:30"_s);
        } else {
            QCOMPARE(model()->urlInput(), QString());
        }
    }

    void spaceTogglesTheSwitchAndTheAutoSwitchFollowsIt() {
        click(item(u"endField"_s));
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Tab);
        QCOMPARE(activeName(), u"subtitlesSwitch"_s);
        controller()->setIncludeAutoGeneratedSubtitles(true);
        key(Qt::Key_Space);
        QVERIFY(!model()->includeSubtitles());
        QQuickItem *autoSwitch = item(u"autoSubtitlesSwitch"_s);
        QVERIFY(!autoSwitch->isEnabled());
        // Disabled, it still shows the controller's choice.
        QVERIFY(autoSwitch->property("checked").toBool());
        QVERIFY(!item(u"subtitlePicker"_s)->isVisible());
        key(Qt::Key_Space);
        QVERIFY(model()->includeSubtitles());
        QVERIFY(autoSwitch->isEnabled());
    }

    // In the real window the suggestion list never covers the chips or the search field: in a
    // window that fits the form it opens above the chips; in one that scrolls, below the field
    // where the page can make room for it, else above the chips. Either way a chip's remove
    // button takes a click while it is open.
    void theSuggestionListLeavesTheChipsClickable_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QVariant>("below"); // null: wherever the page leaves room
        QTest::addRow("1200x800, above the chips") << QSize(1200, 800) << QVariant(false);
        QTest::addRow("700x420, the page scrolls") << QSize(700, 420) << QVariant();
    }
    void theSuggestionListLeavesTheChipsClickable() {
        QFETCH(QSize, size);
        QFETCH(QVariant, below);
        m_view->resize(size);
        QTRY_COMPARE(m_view->rootObject()->size(), QSizeF(size));
        typeInto(u"urlField"_s, canonical);
        QQuickItem *field = item(u"subtitleSearchField"_s);
        // Tabbed to from the link, as the field may be below the window's edge: the page follows
        // the focus.
        while (activeName() != field->objectName()) {
            QVERIFY2(m_view->activeFocusItem() != item(u"createButton"_s), "tabbed past the field");
            key(Qt::Key_Tab);
        }
        QTRY_VERIFY(m_harness->catalog && m_harness->catalog->loads.size() == 1);
        m_harness->catalog->loads.last().result.resolve(
            {SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::manual),
             SubtitleTrack(u"de"_s, u"German"_s, SubtitleKind::manual),
             SubtitleTrack(u"fr"_s, u"French"_s, SubtitleKind::manual)});
        QTRY_COMPARE(controller()->selectedSubtitleTrackModel()->trackIds(),
                     QStringList{u"manual:en"_s});
        auto *popup = m_view->rootObject()->findChild<QObject *>(u"subtitleSuggestions"_s);
        QTRY_VERIFY(popup->property("visible").toBool());
        auto *frame = popup->property("contentItem").value<QQuickItem *>();
        // The item's own box (a text field's bounding rectangle is its text's).
        const auto sceneRect = [](const QQuickItem *of) {
            return QRectF(of->mapToScene({0, 0}), of->size());
        };
        QQuickItem *picker = item(u"subtitlePicker"_s);
        QQuickItem *chip = findItem(picker, u"subtitleChip:manual:en"_s);
        QVERIFY(chip);
        // Rendered (a frame drawn since: the list follows the field and the page frame by frame).
        renderLightAndDark(u"workspace-picker-open-%1x%2"_s.arg(size.width()).arg(size.height()));
        const QRectF shown = sceneRect(frame);
        QVERIFY(shown.height() > 0);
        const QRectF chipsAndField(sceneRect(picker).topLeft(), sceneRect(field).bottomRight());
        QVERIFY(!shown.intersects(chipsAndField));
        if (!below.isNull())
            QCOMPARE(shown.top() >= sceneRect(field).bottom(), below.toBool());
        QVERIFY(shown.bottom() <= m_view->height());

        click(buttonIn(chip));
        QTRY_COMPARE(controller()->selectedSubtitleTrackModel()->trackIds(), QStringList());
        QVERIFY(field->hasActiveFocus());
        QVERIFY(popup->property("visible").toBool());
    }

    // Turned off, the picker goes; turned on again, it starts afresh: an empty search and a
    // closed list. The chosen languages are the controller's and stay where they are.
    void thePickerStartsAfreshWhenSubtitlesComeBack() {
        typeInto(u"urlField"_s, canonical);
        QVERIFY(model()->includeSubtitles());
        click(item(u"subtitleSearchField"_s));
        type(u"germ"_s);
        QCOMPARE(item(u"subtitleSearchField"_s)->property("text").toString(), u"germ"_s);
        const auto pickerModel = [this] {
            return item(u"subtitlePicker"_s)->findChild<SubtitlePickerViewModel *>();
        };
        QVERIFY(pickerModel()->isOpen());

        click(item(u"subtitlesSwitch"_s));
        QVERIFY(!model()->includeSubtitles());
        click(item(u"subtitlesSwitch"_s));
        QVERIFY(model()->includeSubtitles());
        QCOMPARE(item(u"subtitleSearchField"_s)->property("text").toString(), QString());
        QVERIFY(!pickerModel()->isOpen());
    }

    // A switch row is one control: its label belongs to the hit area (hover, tooltip, click) and
    // to the focus target, a check box for assistive technology named by that label.
    void aSwitchRowIsOneControl() {
        QQuickItem *toggle = item(u"subtitlesSwitch"_s);
        QQuickItem *create = item(u"createButton"_s);
        // Where the label starts: the form's left edge, at the switch's height.
        const QPoint overLabel(int(create->mapToScene({12, 0}).x()),
                               int(toggle->mapToScene({0, toggle->height() / 2}).y()));
        QTest::mouseMove(m_view.get(), overLabel);
        QTRY_VERIFY(toggle->property("hovered").toBool());
        const bool before = model()->includeSubtitles();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, overLabel);
        QCOMPARE(model()->includeSubtitles(), !before);
        QCOMPARE(activeName(), u"subtitlesSwitch"_s);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(toggle);
        QCOMPARE(accessible->role(), QAccessible::CheckBox);
        QCOMPARE(accessible->text(QAccessible::Name), u"Download subs"_s);
        QCOMPARE(bool(accessible->state().checked), !before);
    }

    void everyControlIsNamedByItsVisibleLabel_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("descriptionStart"); // its tooltip
        QTest::addRow("link") << u"urlField"_s << u"YouTube URL"_s << u"Paste a timestamped"_s;
        QTest::addRow("start") << u"startField"_s << u"Start"_s << u"Seconds, mm:ss"_s;
        QTest::addRow("end") << u"endField"_s << u"End"_s << u"Required, later than Start."_s;
        QTest::addRow("folder") << u"outputFolderField"_s << u"Output folder"_s << QString();
        QTest::addRow("chooser") << u"chooseFolderButton"_s << u"Choose output folder"_s
                                 << u"Choose output folder"_s;
        QTest::addRow("quality") << u"qualityDropDown"_s << u"Desired quality"_s
                                 << u"Best available"_s;
        QTest::addRow("subtitles") << u"subtitlesSwitch"_s << u"Download subs"_s
                                   << u"Embed the selected subtitle languages"_s;
        QTest::addRow("auto subtitles")
            << u"autoSubtitlesSwitch"_s << u"Include auto generated subs (experimental)"_s
            << u"Include original auto generated"_s;
        QTest::addRow("create") << u"createButton"_s << u"Create clip"_s << u"Reuses a temporary"_s;
        QTest::addRow("heading") << u"formHeading"_s << u"New clip"_s << QString();
        QTest::addRow("tip") << u"tipLine"_s << u"Tip: Right-click a YouTube video"_s << QString();
    }
    void everyControlIsNamedByItsVisibleLabel() {
        QFETCH(QString, objectName);
        QFETCH(QString, name);
        QFETCH(QString, descriptionStart);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item(objectName));
        QVERIFY(accessible);
        QVERIFY2(accessible->text(QAccessible::Name).startsWith(name),
                 qPrintable(accessible->text(QAccessible::Name)));
        QVERIFY2(accessible->text(QAccessible::Description).startsWith(descriptionStart),
                 qPrintable(accessible->text(QAccessible::Description)));
    }

    void theFolderFieldDescribesItselfByTheFullPath() {
        model()->outputChanged(u"/run/user/1000/doc/3f2a91/Videos/Clips"_s);
        QAccessibleInterface *accessible =
            QAccessible::queryAccessibleInterface(item(u"outputFolderField"_s));
        QCOMPARE(accessible->text(QAccessible::Description),
                 u"/run/user/1000/doc/3f2a91/Videos/Clips"_s);
    }

    void theFormErrorIsALiveRegionNamedByItsMessage() {
        QQuickItem *box = item(u"formError"_s);
        QVERIFY(!box->isVisible());
        click(item(u"createButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), 20000);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::AlertMessage);
        QCOMPARE(accessible->text(QAccessible::Name), u"Enter a valid YouTube video URL."_s);
        // Any edit of the link clears it.
        typeInto(u"urlField"_s, u"h"_s);
        QVERIFY(!box->isVisible());
    }

    void theFolderFieldShowsTheLabelWithoutFocusAndThePathWithIt() {
        const QString portal = u"/run/user/1000/doc/3f2a91/Videos/Clips"_s;
        model()->outputChanged(portal);
        QQuickItem *field = item(u"outputFolderField"_s);
        QCOMPARE(field->property("text").toString(), u"Videos/Clips"_s);
        QCOMPARE(field->property("toolTip").toString(), portal);
        click(field);
        QCOMPARE(field->property("text").toString(), portal);
        type(u"/x"_s);
        QCOMPARE(model()->outputInput(), portal + u"/x"_s);
        QCOMPARE(controller()->outputDirectory(), portal + u"/x"_s);
        click(item(u"endField"_s));
        QCOMPARE(field->property("text").toString(), u"Videos/Clips/x"_s);
    }

    void theChooserButtonTakesTheFocusThenWaitsForTheChooser() {
        Pending<bool> closed;
        model()->setFolderChooser([&closed]() -> QCoro::Task<FolderChoice> {
            const QFuture<bool> done = closed.future();
            co_await done;
            co_return FolderChoice{u"/run/user/1000/doc/77/Picked"_s, std::nullopt};
        });
        QQuickItem *field = item(u"outputFolderField"_s);
        QQuickItem *button = item(u"chooseFolderButton"_s);
        click(field);
        QVERIFY(field->hasActiveFocus());
        click(button);
        QVERIFY(!field->hasActiveFocus());
        QVERIFY(model()->isChoosingDirectory());
        QVERIFY(!button->isEnabled());
        QQuickItem *spinner = item(u"chooserSpinner"_s);
        QVERIFY(spinner->property("item").value<QObject *>());
        QCOMPARE(spinner->width(), 18.0);
        closed.resolve(true);
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 20000);
        QCOMPARE(field->property("text").toString(), u"Picked"_s);
        QVERIFY(!spinner->property("item").value<QObject *>());
        QCOMPARE(controller()->outputDirectory(), u"/run/user/1000/doc/77/Picked"_s);
    }

    void theChooserButtonOpensTheFolderDialog() {
        QQuickItem *button = item(u"chooseFolderButton"_s);
        click(button);
        QVERIFY(model()->isChoosingDirectory());
        auto *dialog = m_view->rootObject()->findChild<QObject *>(u"folderDialog"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->property("acceptLabel").toString(), u"Save clips here"_s);
        QVERIFY(dialog->property("visible").toBool());
        const QString before = model()->outputInput();
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY_WITH_TIMEOUT(!model()->isChoosingDirectory(), 20000);
        QCOMPARE(model()->outputInput(), before);
        QCOMPARE(model()->formError(), std::nullopt);
    }

    // A chooser that cannot be loaded (a missing or broken dialogs module) is a failure to open
    // it: the button comes back and the form says so.
    void aChooserThatCannotLoadIsReported() {
        m_view->rootObject()->setProperty(
            "folderChooserSource", QUrl::fromLocalFile(QDir::tempPath() + u"/NoSuchDialog.qml"_s));
        click(item(u"chooseFolderButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!model()->isChoosingDirectory(), 20000);
        const QString error = model()->formError().value_or(QString());
        QVERIFY2(error.startsWith(u"Could not open the folder chooser. Make sure your desktop "
                                  u"file chooser is available, then try again. "_s),
                 qPrintable(error));
        QVERIFY2(error.contains(u"NoSuchDialog.qml"_s), qPrintable(error));
        QVERIFY(item(u"chooseFolderButton"_s)->isEnabled());
    }

    // A pasted link shows the video's facts; a chapter picked from the drop-down fills Start and
    // End, and the pictures of both frames follow; a slow picture of an older time never shows.
    void aChapterFillsTheRangeAndBothFramesShow() {
        QGuiApplication::clipboard()->setText(canonical);
        click(item(u"urlField"_s));
        key(Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(m_harness->catalog && m_harness->catalog->videoLoads.size() == 1);
        m_harness->catalog->videoLoads[0].result.resolve(VideoMetadata{
            VideoFacts{u"A talk about frames"_s, 600, {{u"Intro"_s, 0, 90}, {u"Main"_s, 90, 600}}},
            {}});
        QQuickItem *chapters = item(u"chapterDropDown"_s);
        QTRY_VERIFY(chapters->isVisible());
        QCOMPARE(item(u"videoFactsLine"_s)->property("text").toString(),
                 u"A talk about frames \u00b7 10:00"_s);
        QCOMPARE(chapters->property("displayText").toString(), u"No chapter"_s);

        // The keyboard's way through the drop-down: each step chooses.
        chapters->forceActiveFocus();
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(model()->startInput(), u"01:30"_s);
        QCOMPARE(model()->endInput(), u"10:00"_s);
        QCOMPARE(chapters->property("displayText").toString(), u"Main  01:30\u201310:00"_s);

        // Both pictures drawn, each the frame of its time (the End one just before the end).
        QQuickItem *start = item(u"framePictureStart"_s);
        QQuickItem *end = item(u"framePictureEnd"_s);
        const auto shownShade = [this](QQuickItem *picture) {
            const QImage frame = grabFrame(*m_view);
            const QPointF centre =
                picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2));
            return frame.pixelColor((centre * frame.devicePixelRatio()).toPoint());
        };
        QTRY_COMPARE(shownShade(start), FakeFrameGrabber::shadeOf(90));
        QTRY_COMPARE(shownShade(end), FakeFrameGrabber::shadeOf(599));
        // Each picture is one control that names its time.
        QAccessibleInterface *tile =
            QAccessible::queryAccessibleInterface(item(u"frameTileStart"_s));
        QVERIFY(tile);
        QCOMPARE(tile->text(QAccessible::Name), u"Frame at Start 01:30"_s);
        renderLightAndDark(u"workspace-chapter-wide"_s);
        m_view->resize(700, 1100);
        QTest::qWait(0);
        renderLightAndDark(u"workspace-chapter-compact"_s);
        m_view->resize(1200, 800);

        // Typing a time that no chapter has: no chapter; an older picture that comes late never
        // replaces the newer one.
        m_harness->frames->hold = true;
        const qsizetype before = m_harness->frames->grabs.size();
        typeInto(u"startField"_s, u"2:00"_s);
        QCOMPARE(chapters->property("displayText").toString(), u"No chapter"_s);
        QTRY_COMPARE(m_harness->frames->grabs.size(), before + 1);
        key(Qt::Key_Up, Qt::ShiftModifier); // nudged to 02:10 while 2:00 is still being drawn
        QCOMPARE(model()->startInput(), u"2:10"_s);
        QTRY_COMPARE(m_harness->frames->grabs.size(), before + 2);
        m_harness->frames->grabs[before + 1].result.resolve(true);
        QTRY_COMPARE(shownShade(start), FakeFrameGrabber::shadeOf(130));
        m_harness->frames->grabs[before].result.resolve(true);
        QTRY_COMPARE(m_harness->frames->drawn, before + 2);
        QCOMPARE(shownShade(start), FakeFrameGrabber::shadeOf(130));
    }

    void theDurationShowsOnceTheFormIsValid() {
        QQuickItem *preview = item(u"durationPreview"_s);
        QVERIFY(!preview->isVisible());
        typeInto(u"urlField"_s, canonical);
        typeInto(u"startField"_s, u"1:00"_s);
        typeInto(u"endField"_s, u"1:30"_s);
        typeInto(u"outputFolderField"_s, u"/tmp/clips"_s);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->property("text").toString(), u"Duration 00:30"_s);
    }
};

QTEST_MAIN(TestClipWorkspaceScreen)
#include "test_clip_workspace_screen.moc"
