// The clip queue panel in its real QML, driven by real mouse and key events over a controller
// whose pipeline the test settles: what each card shows in each state, the actions it offers, the
// open message blocks that survive other jobs coming and going, and copying a clip's path.
#include "app_main.h"
#include "controller_fakes.h"
#include "controls/notices.h"
#include "qml_test_helpers.h"
#include "render_support.h"
#include "screens/workspace/queue/path_copier.h"
#include "services/system/clipboard_service.h"
#include "services/system/desktop_shell.h"
#include "services/ytdlp/yt_dlp.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// Upper limit in milliseconds for each wait. The waits poll and return as soon as their condition
// holds, so a generous limit costs time only when a test fails.
constexpr int deadline = 30000;

// Visible on screen: the item and all of its ancestors.
bool isShown(const QQuickItem *item) {
    // QQuickItem::isVisible already takes the ancestors into account. The size check rules out
    // items that no layout has placed yet, and a null item counts as not shown.
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

// A clipboard that fails, or holds its answer until the test releases it.
class FakeClipboard : public ClipboardService {
public:
    // When set, setText throws a StateFailure with this text after any hold has been released.
    std::optional<QString> failure;
    bool hold = false;
    // Resolved by the test to let a held setText go on; not looked at while hold is false.
    Pending<bool> release;
    QStringList texts;
    // Set as the answer is given; a test that sees it runs after the awaiting coroutine has
    // resumed and finished, which happens within the same call.
    bool answered = false;

    // The text is recorded before any wait, so a test can see that the copy has begun while its
    // answer is still held back.
    QCoro::Task<void> setText(QString text) override {
        texts << text;
        if (hold) {
            const QFuture<bool> released = release.future();
            co_await released;
        }
        // Set before the throw, so a failing answer counts as given too.
        answered = true;
        if (failure)
            throw StateFailure(*failure);
    }
};

} // namespace

// Stands in for the desktop's default programs: records the files it is asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // Must stay a slot with this name and a QUrl parameter: QDesktopServices finds it by the name
    // "open" given to setUrlHandler.
    void open(const QUrl &url) { urls << url; }
};

// Stands in for the desktop shell: records the files it is asked to show in their folders.
class RecordingShell : public DesktopShell {
public:
    QStringList shown;
    void showInFolder(const QString &path) override { shown << path; }
};

// Every test calls showQueue() first or after installing its fakes, then adds jobs to the
// controller and settles their runs on the fake pipeline. Job ids count up from "1" in the order
// the jobs are added, and each card is found by its job's id.
class TestClipQueueView : public QObject {
    Q_OBJECT

    std::unique_ptr<ControllerHarness> m_harness;
    // Declared after the harness and so destroyed before it, because the QML in the view holds a
    // pointer to the harness's controller.
    std::unique_ptr<QQuickView> m_view;

    ClipController &controller() { return *m_harness->controller; }
    FakePipeline &pipeline() { return *m_harness->pipeline; }
    QQuickItem *root() { return m_view->rootObject(); }
    // Looks the item up anew on each call, since the list creates and destroys cards while a test
    // runs. The result is null when there is no such item, which tests use to see that a card has
    // gone.
    QQuickItem *item(const QString &name) { return findItem(root(), name); }
    QQuickItem *card(const QString &jobId) { return item(u"jobCard-"_s + jobId); }
    // The parts of all cards share the same object names, so the search has to start at one job's
    // card.
    QQuickItem *inCard(const QString &jobId, const QString &name) {
        return findItem(card(jobId), name);
    }
    QString text(QQuickItem *of) { return of ? of->property("text").toString() : u"<none>"_s; }

    // Builds a fresh controller and window for one test. Returns false when the QML does not load
    // or the window is not exposed in time, so callers wrap it in QVERIFY.
    bool showQueue() {
        m_harness = std::make_unique<ControllerHarness>();
        // Prunes wait for the test: a job starts only when the test lets it.
        m_harness->holdMaintenance = true;
        m_view = std::make_unique<QQuickView>();
        initializeEngine(*m_view->engine());
        // Has to come before setSource, which creates the root object and hands it these
        // properties.
        m_view->setInitialProperties(
            {{u"controller"_s, QVariant::fromValue(m_harness->controller.get())}});
        m_view->setSource(QUrl::fromLocalFile(qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                                              u"/tests/screens/data/QueueHarness.qml"_s));
        // A local file loads at once, so the status is final here. Without TESSARO_SOURCE_DIR in
        // the environment the path is wrong and the load ends here, with the errors printed.
        if (m_view->status() != QQuickView::Ready) {
            qWarning() << m_view->errors();
            return false;
        }
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get());
    }

    void click(QQuickItem *target) {
        // Layouts place what has just become visible in their next polish.
        QVERIFY(target);
        // Clicking earlier could send the mouse event to a position the item does not have yet.
        QTRY_VERIFY2_WITH_TIMEOUT(isShown(target), qPrintable(target->objectName()), deadline);
        clickItem(m_view.get(), target);
    }

    // Lets the next held prune end, so the drain loop takes the next queued job.
    void startNextJob() { QVERIFY(m_harness->startNextJob(deadline)); }

    // Job `id` run and failed with `error` (and `warning`, when given).
    void runAndFail(const QString &videoId, const QString &error, const QString &warning = {}) {
        // Plain text is wrapped in a FormatFailure and passed to the template below. A QString
        // argument picks this overload because a non-template function wins over an equally good
        // template.
        runAndFail(videoId, FormatFailure(error), warning);
    }
    // For tests in which the type of the failure matters, such as a YtDlpFailure with its own
    // sentence.
    template <typename E>
    void runAndFail(const QString &videoId, const E &failure, const QString &warning = {}) {
        // The new job must be the next one to run: with another job still queued ahead of it,
        // startNextJob() would start that one and the waits below would look at the wrong job.
        controller().add(makeRequest(videoId));
        startNextJob();
        // A warning belongs to a run in progress, so it is sent before the run is failed.
        if (!warning.isEmpty())
            pipeline().runs.last().onWarning(warning);
        pipeline().fail(pipeline().runs.size() - 1, failure);
        // The controller takes in the end of a run through the event loop, hence the wait. The job
        // just added is the last in the list.
        QTRY_COMPARE_WITH_TIMEOUT(controller().jobs().last()->status, ClipJobStatus::failed,
                                  deadline);
    }
    // The counterpart of runAndFail, with the same condition that no other job is queued ahead.
    // The path is only reported; no file is written.
    void runAndComplete(const QString &videoId, const QString &path) {
        controller().add(makeRequest(videoId));
        startNextJob();
        pipeline().complete(pipeline().runs.size() - 1, path);
        QTRY_COMPARE_WITH_TIMEOUT(controller().jobs().last()->status, ClipJobStatus::completed,
                                  deadline);
    }

private Q_SLOTS:
    // Keeps the paths from QStandardPaths away from the user's own data and settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test calls this after every test function and data row, failed ones too, so each starts
    // without a view, a harness or a fake clipboard.
    void cleanup() {
        // The view goes first, while the controller its items are bound to still exists.
        m_view.reset();
        m_harness.reset();
        ClipboardService::setInstance(nullptr);
    }

    void emptyQueue() {
        QVERIFY(showQueue());
        QCOMPARE(text(item(u"queueHeading"_s)), u"Clip queue (0)"_s);
        QVERIFY(!item(u"clearFinishedButton"_s)->isVisible());
        QQuickItem *empty = item(u"emptyQueue"_s);
        QVERIFY(isShown(empty));
        const QList<QQuickItem *> labels = empty->childItems();
        QCOMPARE(text(labels.value(0)), u"No clips queued."_s);
        QVERIFY(!item(u"jobList"_s)->isVisible());
    }

    void clearFinishedLeavesTheQueuedJob() {
        QVERIFY(showQueue());
        runAndFail(u"aaaaaaaaaaa"_s, u"End time exceeds the video duration (01:00)."_s);
        controller().add(makeRequest(u"bbbbbbbbbbb"_s)); // waits behind the held prune
        QTRY_COMPARE_WITH_TIMEOUT(text(item(u"queueHeading"_s)), u"Clip queue (2)"_s, deadline);
        QVERIFY(!isShown(item(u"emptyQueue"_s)));
        // The heading can change before the list has built the new card, so the card is waited for
        // separately.
        QTRY_VERIFY_WITH_TIMEOUT(isShown(card(u"2"_s)), deadline);
        QCOMPARE(text(inCard(u"2"_s, u"statusLabel"_s)), u"Queued"_s);

        QQuickItem *clear = item(u"clearFinishedButton"_s);
        QVERIFY(isShown(clear));
        click(clear);
        QTRY_COMPARE_WITH_TIMEOUT(controller().jobCount(), 1, deadline);
        // The queued job keeps its id when the one before it is removed; ids are not positions.
        QCOMPARE(controller().jobs().first()->id, u"2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(text(item(u"queueHeading"_s)), u"Clip queue (1)"_s, deadline);
        QTRY_VERIFY_WITH_TIMEOUT(!item(u"clearFinishedButton"_s)->isVisible(), deadline);
        QTRY_VERIFY_WITH_TIMEOUT(!card(u"1"_s), deadline);
    }

    // Brings one job into each of four states side by side, compares the buttons of every card
    // with a table, and then uses Stop, Retry and Remove on them.
    void actionsByStatus() {
        QVERIFY(showQueue());
        runAndFail(u"aaaaaaaaaaa"_s, u"Download failed: ERROR: unavailable"_s);
        runAndComplete(u"bbbbbbbbbbb"_s, u"/home/me/Clips/b.mkv"_s);
        controller().add(makeRequest(u"ccccccccccc"_s));
        startNextJob();                                  // 3 runs
        controller().add(makeRequest(u"ddddddddddd"_s)); // 4 waits
        // The first argument tells the phase: true shows as "Cutting", false as "Downloading".
        pipeline().runs.last().onProgress(true, 0.25);

        struct Expected {
            QString id, status;
            // One flag for each action; copy stands for the three actions on the saved file, which
            // appear and vanish together.
            bool remove, retry, progress, copy, stop;
        };
        // The status text is waited for first. Once it is right the card has taken in the job's
        // state, so the buttons are compared without waiting.
        const auto check = [&](const QList<Expected> &table) {
            for (const Expected &row : table) {
                QTRY_VERIFY_WITH_TIMEOUT(card(row.id), deadline);
                QTRY_COMPARE_WITH_TIMEOUT(text(inCard(row.id, u"statusLabel"_s)), row.status,
                                          deadline);
                QCOMPARE(inCard(row.id, u"removeButton"_s)->isVisible(), row.remove);
                QCOMPARE(inCard(row.id, u"retryButton"_s)->isVisible(), row.retry);
                QCOMPARE(inCard(row.id, u"progressBar"_s)->isVisible(), row.progress);
                for (const char *pathAction :
                     {"copyPathButton", "openClipButton", "showInFolderButton"})
                    QCOMPARE(inCard(row.id, QString::fromLatin1(pathAction))->isVisible(),
                             row.copy);
                QCOMPARE(inCard(row.id, u"stopButton"_s)->isVisible(), row.stop);
                QCOMPARE(text(inCard(row.id, u"qualityLabel"_s)), u"720p"_s);
            }
        };
        // Job 3 is running and can only be stopped, not removed. Retry belongs to the failed job,
        // the file actions to the completed one, and the waiting job 4 can only be removed.
        check({
            {u"1"_s, u"Failed"_s, true, true, false, false, false},
            {u"2"_s, u"Completed"_s, true, false, false, true, false},
            {u"3"_s, u"Cutting · 25%"_s, false, false, true, false, true},
            {u"4"_s, u"Queued"_s, true, false, false, false, false},
        });
        const QColor error = AppTheme::light().colors.error;
        QCOMPARE(inCard(u"1"_s, u"statusLabel"_s)->property("color").value<QColor>(), error);
        QColor border = inCard(u"1"_s, u"cardFrame"_s)
                            ->property("border")
                            .value<QObject *>()
                            ->property("color")
                            .value<QColor>();
        // rgb() leaves the opacity out, so the colour and its 35 percent opacity are checked
        // apart, the latter with room for rounding.
        QCOMPARE(border.rgb(), error.rgb());
        QVERIFY(qAbs(border.alphaF() - 0.35) < 0.01);
        border = inCard(u"4"_s, u"cardFrame"_s)
                     ->property("border")
                     .value<QObject *>()
                     ->property("color")
                     .value<QColor>();
        // Compared whole, opacity included, as an ordinary card uses the theme's outline colour
        // unchanged.
        QCOMPARE(border, AppTheme::light().colors.outlineVariant);
        QCOMPARE(inCard(u"4"_s, u"statusLabel"_s)->property("color").value<QColor>(),
                 AppTheme::light().colors.onSurfaceVariant);

        // "Stop" on the running job: it ends as stopped, in a colour of its own, and can be
        // retried or removed like a failed one.
        click(inCard(u"3"_s, u"stopButton"_s));
        // Index 2 is job 3, as the list counts from zero.
        QTRY_COMPARE_WITH_TIMEOUT(controller().jobs().at(2)->status, ClipJobStatus::stopped,
                                  deadline);
        // The click reached the pipeline exactly once.
        QCOMPARE(pipeline().count(u"stopRuns"_s), 1);
        check({{u"3"_s, u"Stopped"_s, true, true, false, false, false}});
        QCOMPARE(inCard(u"3"_s, u"statusLabel"_s)->property("color").value<QColor>(),
                 AppTheme::light().colors.tertiary);
        // Stopping is not an error, so the card shows no error block.
        QVERIFY(!inCard(u"3"_s, u"errorMessage"_s)->isVisible());

        // The failed job's "Retry" hands its id to the screen, which requeues it.
        click(inCard(u"1"_s, u"retryButton"_s));
        // The job keeps its place at the head of the list. It stays queued for the checks that
        // follow because the next prune is held.
        QTRY_COMPARE_WITH_TIMEOUT(controller().jobs().first()->status, ClipJobStatus::queued,
                                  deadline);
        QTRY_COMPARE_WITH_TIMEOUT(text(inCard(u"1"_s, u"statusLabel"_s)), u"Queued"_s, deadline);
        QTRY_VERIFY_WITH_TIMEOUT(!inCard(u"1"_s, u"errorMessage"_s)->isVisible(), deadline);

        // Removing the queued job 4.
        click(inCard(u"4"_s, u"removeButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(controller().jobCount(), 3, deadline);
        QTRY_VERIFY_WITH_TIMEOUT(!card(u"4"_s), deadline);
    }

    // Follows one running download from a known fraction to an unknown one, and checks the texts
    // and the bar that depend on it.
    void downloadingShowsItsProgress() {
        QVERIFY(showQueue());
        // Built by hand instead of with makeRequest, to set the time range of 0 to 90 seconds, the
        // 1080p quality and the lack of subtitles that the labels below repeat.
        controller().add(std::make_shared<const ClipRequest>(
            u"aaaaaaaaaaa"_s, u"https://www.youtube.com/watch?v=aaaaaaaaaaa"_s, u"/out"_s, 0, 90,
            false, SubtitleTrackList{}, VideoQuality::p1080));
        startNextJob();
        pipeline().runs[0].onProgress(false, 0.4996);

        QTRY_COMPARE_WITH_TIMEOUT(text(inCard(u"1"_s, u"statusLabel"_s)), u"Downloading · 50%"_s,
                                  deadline);
        QQuickItem *status = inCard(u"1"_s, u"statusLabel"_s);
        QCOMPARE(status->property("color").value<QColor>(), AppTheme::light().colors.primary);
        QVERIFY(!inCard(u"1"_s, u"removeButton"_s)->isVisible());
        QQuickItem *bar = inCard(u"1"_s, u"progressBar"_s);
        QVERIFY(isShown(bar));
        QVERIFY(bar->height() >= 5);
        QCOMPARE(bar->property("indeterminate").toBool(), false);
        // The bar takes the fraction as it is, while the label rounds 49.96 percent to 50.
        QCOMPARE(bar->property("position").toDouble(), 0.4996);
        QCOMPARE(text(inCard(u"1"_s, u"timeLine"_s)), u"00:00 → 01:30 · 01:30"_s);
        QCOMPARE(text(inCard(u"1"_s, u"headingLabel"_s)), u"aaaaaaaaaaa"_s);
        QCOMPARE(text(inCard(u"1"_s, u"qualityLabel"_s)), u"1080p"_s);

        // No value means the progress is unknown: the percentage disappears and the bar stays
        // visible but turns indeterminate.
        pipeline().runs[0].onProgress(false, std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(text(status), u"Downloading"_s, deadline);
        QCOMPARE(bar->property("indeterminate").toBool(), true);
        QVERIFY(isShown(bar));

        // The status label's tooltip is the subtitle summary, shown on hover.
        QTest::mouseMove(m_view.get(),
                         status->mapToScene({status->width() / 2, status->height() / 2}).toPoint());
        // A tooltip is a popup and not a QQuickItem, so it is searched among the QObject children.
        // Its C++ class is private to Qt, hence the check by class name.
        QObject *tip = nullptr;
        for (QObject *child : status->children()) {
            if (child->inherits("QQuickToolTip"))
                tip = child;
        }
        QVERIFY(tip);
        QCOMPARE(tip->property("text").toString(), u"Subtitles not requested"_s);
        // The tooltip may open with a delay after the mouse has moved, so it is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(tip->property("visible").toBool(), deadline);
    }

    void warningBlockOpensAndCloses() {
        QVERIFY(showQueue());
        // Begins with spaces and has three lines, so the head line and the full message differ:
        // the head is the first line without its indent.
        const QString warning =
            u"   Subtitle track de could not be fetched\n  details: HTTP 404\nmore"_s;
        runAndFail(u"aaaaaaaaaaa"_s, u"Encoding failed: exit 1"_s, warning);

        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);
        QQuickItem *block = inCard(u"1"_s, u"warningMessage"_s);
        QTRY_VERIFY_WITH_TIMEOUT(isShown(block), deadline);
        QCOMPARE(text(findItem(block, u"messageHeadLine"_s)),
                 u"Subtitle track de could not be fetched"_s);
        QQuickItem *body = findItem(block, u"messageBody"_s);
        QVERIFY(!body->isVisible()); // closed when first shown
        QQuickItem *head = findItem(block, u"messageHead"_s);
        // Kept for the whole test and asked again after each change, so the name must follow the
        // block's state.
        QAccessibleInterface *headInfo = QAccessible::queryAccessibleInterface(head);
        QVERIFY(headInfo);
        QCOMPARE(headInfo->role(), QAccessible::Button);
        QCOMPARE(headInfo->text(QAccessible::Name), u"Warning, closed"_s);

        click(head);
        QTRY_VERIFY_WITH_TIMEOUT(body->isVisible(), deadline);
        QCOMPARE(text(findItem(block, u"messageText"_s)), warning); // whole and untrimmed
        QCOMPARE(headInfo->text(QAccessible::Name), u"Warning, open"_s);
        // A short message may take less than the limit of 240; longMessageScrollsInItsBox checks a
        // text that exceeds it.
        QVERIFY(body->height() <= 240);

        // The head keeps the focus from the click; Space closes it again.
        QTRY_VERIFY_WITH_TIMEOUT(head->hasActiveFocus(), deadline);
        // Sent to the window, not the item, so it reaches the head only through the focus.
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!body->isVisible(), deadline);
        QCOMPARE(headInfo->text(QAccessible::Name), u"Warning, closed"_s);
    }

    void longMessageScrollsInItsBox() {
        QVERIFY(showQueue());
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << u"line %1 of the tool's output"_s.arg(i);
        runAndFail(u"aaaaaaaaaaa"_s, lines.join(u'\n'));
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);
        QQuickItem *block = inCard(u"1"_s, u"errorMessage"_s);
        click(findItem(block, u"messageHead"_s));
        QQuickItem *body = findItem(block, u"messageBody"_s);
        QTRY_VERIFY_WITH_TIMEOUT(body->isVisible(), deadline);
        // Sixty lines need more than the box allows: the box stops at exactly 240 while the text
        // inside keeps its full height.
        QCOMPARE(body->height(), 240.0);
        QVERIFY(findItem(block, u"messageText"_s)->height() > 240);
    }

    // Checks that an open block stays open in two ways: the card is left alone while other jobs
    // come and go, and a card that was destroyed takes the state up again when it is rebuilt.
    void openBlockSurvivesOtherJobs() {
        QVERIFY(showQueue());
        runAndFail(u"aaaaaaaaaaa"_s, u"Download failed: ERROR: unavailable\nmore"_s);
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);
        // Kept to compare later. A card rebuilt meanwhile would look the same but be another
        // object.
        QQuickItem *block = inCard(u"1"_s, u"errorMessage"_s);
        click(findItem(block, u"messageHead"_s));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(block, u"messageBody"_s)->isVisible(), deadline);

        controller().add(makeRequest(u"bbbbbbbbbbb"_s));
        QTRY_VERIFY_WITH_TIMEOUT(card(u"2"_s), deadline);
        QVERIFY(findItem(inCard(u"1"_s, u"errorMessage"_s), u"messageBody"_s)->isVisible());
        click(inCard(u"2"_s, u"removeButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!card(u"2"_s), deadline);
        QVERIFY(findItem(inCard(u"1"_s, u"errorMessage"_s), u"messageBody"_s)->isVisible());
        QCOMPARE(inCard(u"1"_s, u"errorMessage"_s), block); // the same card all along

        // Scrolled far out of view the card is destroyed; built again, its block is still open.
        for (int i = 0; i < 30; ++i)
            controller().add(makeRequest(u"q%1"_s.arg(i, 10, 10, QChar(u'0'))));
        // A QPointer turns null when its object is deleted, which is how the test sees that the
        // card was destroyed and not merely scrolled out of view.
        const QPointer<QQuickItem> first = card(u"1"_s);
        QQuickItem *list = item(u"jobList"_s);
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
        QTRY_VERIFY_WITH_TIMEOUT(!first, deadline);
        // Brings the first row back into view, for which the list has to create a new card.
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtBeginning"));
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);
        // Looked up again from the new card, since the earlier block pointer went with the old
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(
            isShown(findItem(inCard(u"1"_s, u"errorMessage"_s), u"messageBody"_s)), deadline);
    }

    void completedJobUnderAPortalFolder() {
        QVERIFY(showQueue());
        // The leading /run/user/1000/doc/3f2a91 is the mount of the document portal. The card
        // leaves it out and begins at "Videos", while the tooltip and the clipboard keep the whole
        // path.
        const QString path = u"/run/user/1000/doc/3f2a91/Videos/Clips/aaaaaaaaaaa 00-00.mkv"_s;
        runAndComplete(u"aaaaaaaaaaa"_s, path);
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);
        QQuickItem *pathText = inCard(u"1"_s, u"outputPathText"_s);
        QTRY_VERIFY_WITH_TIMEOUT(isShown(pathText), deadline);
        QCOMPARE(text(pathText), u"Videos/Clips/aaaaaaaaaaa 00-00.mkv"_s);
        QCOMPARE(pathText->property("readOnly").toBool(), true);
        QCOMPARE(pathText->property("selectByMouse").toBool(), true);
        // Near the left edge, so the pointer lands on the text even when the path is shorter than
        // its field.
        QTest::mouseMove(m_view.get(), pathText->mapToScene({5, pathText->height() / 2}).toPoint());
        QObject *tip = pathText->findChild<QObject *>(u"outputPathToolTip"_s);
        QVERIFY(tip);
        QCOMPARE(tip->property("text").toString(), path);

        // Puts other text on the clipboard first, so that the comparison below can only pass
        // through the copy.
        QGuiApplication::clipboard()->setText(u"something else"_s);
        click(inCard(u"1"_s, u"copyPathButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), path, deadline);
        QQuickItem *notice = item(u"notice"_s);
        QTRY_COMPARE_WITH_TIMEOUT(text(notice), u"Output path copied"_s, deadline);
        QVERIFY(notice->property("shown").toBool());
        // Four seconds, in milliseconds.
        QCOMPARE(notice->property("timeout").toInt(), 4000);
    }

    void clipboardFailureIsShown() {
        // Shared with the service, so the test can still read what the fake has recorded after the
        // click.
        auto clipboard = std::make_shared<FakeClipboard>();
        clipboard->failure = u"The clipboard is in use by another program."_s;
        ClipboardService::setInstance(clipboard);
        QVERIFY(showQueue());
        runAndComplete(u"aaaaaaaaaaa"_s, u"/home/me/Clips/a.mkv"_s);
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);

        // Set up before the click so that it counts every notice; a success notice posted as well
        // would make it two.
        QSignalSpy notices(Notices::of(*m_view->engine()), &Notices::posted);
        click(inCard(u"1"_s, u"copyPathButton"_s));
        // "Bad state: " is not part of the text given to the fake; it is added on the way from the
        // StateFailure to the notice.
        const QString expected =
            u"Could not copy path: Bad state: The clipboard is in use by another program."_s;
        QTRY_COMPARE_WITH_TIMEOUT(text(item(u"notice"_s)), expected, deadline);
        QCOMPARE(notices.size(), 1); // and never "Output path copied"
        QCOMPARE(notices.first().first().toString(), expected);
        QCOMPARE(clipboard->texts, QStringList({u"/home/me/Clips/a.mkv"_s}));
        // A failed copy does not touch the state of the clip's job.
        QCOMPARE(controller().jobs().first()->status, ClipJobStatus::completed);
    }

    // Removes the card while its copy is still waiting for the clipboard, then releases the
    // clipboard and expects no notice.
    void copyEndingAfterItsCardWentSaysNothing() {
        auto clipboard = std::make_shared<FakeClipboard>();
        clipboard->hold = true;
        ClipboardService::setInstance(clipboard);
        QVERIFY(showQueue());
        runAndComplete(u"aaaaaaaaaaa"_s, u"/home/me/Clips/a.mkv"_s);
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);
        click(inCard(u"1"_s, u"copyPathButton"_s));
        // The copy must be waiting inside setText before the card is removed, or the removal would
        // not fall in the middle of it.
        QTRY_COMPARE_WITH_TIMEOUT(clipboard->texts.size(), 1, deadline);

        // Watches the card's PathCopier, so the test can wait until it is really deleted and not
        // just hidden.
        const QPointer<QObject> copier = card(u"1"_s)->findChild<PathCopier *>();
        QVERIFY(copier);
        click(inCard(u"1"_s, u"removeButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!card(u"1"_s), deadline);
        QTRY_VERIFY_WITH_TIMEOUT(!copier, deadline); // the card and its copy action are gone
        // Only now does the waiting copy resume, with its PathCopier already gone.
        clipboard->release.resolve(true);
        // Checking for a missing notice makes sense only after the copy has ended; earlier it
        // would pass without proving anything.
        QTRY_VERIFY_WITH_TIMEOUT(clipboard->answered, deadline);
        QVERIFY(!item(u"notice"_s)->property("shown").toBool());
        QCOMPARE(text(item(u"notice"_s)), QString());
    }

    // Every kind of card in one picture under build/renders, for a look by eye; the card's own
    // surface is checked beside its top left corner. A download that yt-dlp failed reads our
    // sentence first, yt-dlp's message whole below it.
    void rendersForALook() {
        QVERIFY(showQueue());
        // Uses the template overload: the refusal "removed" in the YtDlpFailure is what gives the
        // card its own opening sentence.
        runAndFail(u"aaaaaaaaaaa"_s,
                   YtDlpFailure(YtDlpCall::download, {YtDlpRefusal::removed, {}},
                                u"Download failed"_s,
                                u"ERROR: [youtube] aaaaaaaaaaa: Video unavailable\nmore"_s),
                   u"  Subtitle track de could not be fetched\nHTTP 404"_s);
        runAndComplete(u"bbbbbbbbbbb"_s,
                       u"/run/user/1000/doc/3f2a91/Videos/Clips/bbbbbbbbbbb.mkv"_s);
        // From 75 to 3725 seconds, an end past one hour, so the picture also shows a longer time.
        controller().add(makeRequest(u"ccccccccccc"_s, 75, 3725));
        startNextJob();
        pipeline().runs.last().onProgress(true, 0.42);
        controller().add(makeRequest(u"ddddddddddd"_s));
        // The list builds the new cards in its next polish.
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s) && card(u"4"_s), deadline);
        QQuickItem *error = inCard(u"1"_s, u"errorMessage"_s);
        QCOMPARE(text(findItem(error, u"messageHeadLine"_s)),
                 u"The video is no longer on YouTube."_s);
        // The sentence comes first, then on a new line the failure's own text, "Download failed: "
        // followed by the tool's message with its line break kept.
        QCOMPARE(error->property("message").toString(),
                 u"The video is no longer on YouTube.\nDownload failed: ERROR: [youtube] "
                 u"aaaaaaaaaaa: Video unavailable\nmore"_s);
        // Only the warning is opened, so the picture shows one open and one closed block.
        click(findItem(inCard(u"1"_s, u"warningMessage"_s), u"messageHead"_s));
        QTRY_VERIFY_WITH_TIMEOUT(
            isShown(findItem(inCard(u"1"_s, u"warningMessage"_s), u"messageBody"_s)), deadline);

        const QImage frame = test::grabFrame(*m_view, deadline);
        QVERIFY(!frame.isNull());
        QVERIFY(frame.save(test::rendersFolder() + u"/clip-queue-light.png"_s));
        QQuickItem *frameItem = inCard(u"4"_s, u"cardFrame"_s);
        // Scene positions are in device-independent units and the image is in pixels, so the point
        // is scaled: 6 units from the scene's left edge are 12 pixels at a ratio of 2.
        const QPoint inside =
            (frameItem->mapToScene({6, frameItem->height() / 2}) * frame.devicePixelRatio())
                .toPoint();
        // Job 4 is queued and carries no message, so the point shows nothing but the card's
        // surface.
        QCOMPARE(QColor(frame.pixel(inside)), AppTheme::light().colors.surfaceContainerLow);
    }

    // Once the download names the video, its title heads the card, on one line however long and
    // in whatever script, never read as markup; the id moves to the second line and the full
    // title is in the tooltip. Rendered light and dark with a stopped card beside it.
    void titleHeadsTheCard() {
        QVERIFY(showQueue());
        controller().add(makeRequest(u"aaaaaaaaaaa"_s, 90, 120));
        startNextJob();
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);
        QQuickItem *heading = inCard(u"1"_s, u"headingLabel"_s);
        // Until a title arrives the video id is the heading, and the time line below does not
        // repeat it.
        QCOMPARE(text(heading), u"aaaaaaaaaaa"_s);
        QCOMPARE(text(inCard(u"1"_s, u"timeLine"_s)), u"01:30 → 02:00 · 00:30"_s);

        // Combines tags, Japanese and Arabic in one title and repeats a phrase twelve times, so
        // that it cannot fit on one line.
        const QString title = u"<b>Live</b> at the Hall — 東京ドーム公演 2024 · مباشر · "_s +
                              QString(u"very long title "_s).repeated(12);
        pipeline().runs.last().onTitle(title);
        // The text property holds the title unchanged, tags included; shortening it is left to the
        // drawing, as the next checks show.
        QTRY_COMPARE_WITH_TIMEOUT(text(heading), title, deadline);
        QCOMPARE(text(inCard(u"1"_s, u"timeLine"_s)), u"aaaaaaaaaaa · 01:30 → 02:00 · 00:30"_s);
        QVERIFY(heading->property("truncated").toBool());
        QCOMPARE(heading->property("lineCount").toInt(), 1);
        QTest::mouseMove(m_view.get(), heading->mapToScene({5, heading->height() / 2}).toPoint());
        QObject *tip = heading->findChild<QObject *>(u"titleToolTip"_s);
        QVERIFY(tip);
        QCOMPARE(tip->property("text").toString(), title);
        // The label inside the tooltip, needed to check how the text is read as well as what it
        // says.
        QQuickItem *tipText = tip->property("contentItem").value<QQuickItem *>();
        QTRY_VERIFY_WITH_TIMEOUT(tipText && tipText->isVisible(), deadline);
        QCOMPARE(tipText->property("textFormat").toInt(), int(Qt::PlainText));
        // Away, so that no tooltip covers the renders.
        QTest::mouseMove(m_view.get(), {m_view->width() - 2, m_view->height() - 2});
        QTRY_VERIFY_WITH_TIMEOUT(!tipText->isVisible(), deadline);
        QAccessibleInterface *cardInfo = QAccessible::queryAccessibleInterface(card(u"1"_s));
        // The accessible name joins title, id and status, so the id is still read out once the
        // title heads the card.
        QCOMPARE(cardInfo->text(QAccessible::Name), title + u", aaaaaaaaaaa, Downloading"_s);

        // A second job, stopped while it downloads.
        pipeline().complete(0, u"/home/me/Clips/aaaaaaaaaaa_90-120.mkv"_s);
        controller().add(makeRequest(u"bbbbbbbbbbb"_s));
        startNextJob();
        const QString markup = u"<b>Short</b> &amp; sweet"_s;
        pipeline().runs.last().onTitle(markup);
        // Stops the job through the queue and not the button; the button itself is covered by
        // actionsByStatus.
        controller().queue()->stopJob(u"2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(text(inCard(u"2"_s, u"statusLabel"_s)), u"Stopped"_s, deadline);
        QQuickItem *shortHeading = inCard(u"2"_s, u"headingLabel"_s);
        QCOMPARE(text(shortHeading), markup);
        // Drawn as text: the tags and the entity take their room.
        const QFontMetricsF metrics(shortHeading->property("font").value<QFont>());
        QVERIFY(!shortHeading->property("truncated").toBool());
        // Read as markup, the title would shrink to "Short & sweet" and be much narrower than the
        // full string measured here. One unit is allowed for rounding.
        QVERIFY2(shortHeading->property("contentWidth").toReal() >=
                     metrics.horizontalAdvance(markup) - 1,
                 qPrintable(shortHeading->property("contentWidth").toString()));

        // The theme object belonging to this view's engine, so changing it recolours the window
        // under test.
        AppTheme *theme =
            m_view->engine()->singletonInstance<AppTheme *>(qmlTypeId("Tessaro", 1, 0, "AppTheme"));
        for (const bool dark : {false, true}) {
            // Without a transition the new colours apply at once, and the frame grabbed next is
            // not caught halfway between the themes.
            theme->setDarkWithoutTransition(dark);
            const QImage frame = test::grabFrame(*m_view, deadline);
            QVERIFY(!frame.isNull());
            QVERIFY(frame.save(test::rendersFolder() +
                               u"/clip-queue-titles-%1.png"_s.arg(dark ? u"dark"_s : u"light"_s)));
            // The stopped status in its own colour.
            QQuickItem *status = inCard(u"2"_s, u"statusLabel"_s);
            QCOMPARE(status->property("color").value<QColor>(),
                     (dark ? AppTheme::dark() : AppTheme::light()).colors.tertiary);
        }
        theme->setDarkWithoutTransition(false);
    }

    // A queue taller than its panel shows a scroll bar at the list's right edge, so it does not
    // look cut off; a short one shows none. The page scrolls as before.
    void aLongQueueShowsAScrollBar() {
        QVERIFY(showQueue());
        controller().add(makeRequest(u"aaaaaaaaaaa"_s));
        QTRY_VERIFY_WITH_TIMEOUT(card(u"1"_s), deadline);
        // isShown also accepts a missing item, so this holds whether the bar is hidden or not
        // created.
        QVERIFY(!isShown(item(u"jobListScrollBar"_s)));

        // Thirteen jobs in all, more than the panel can show. All wait behind the held prune, and
        // the same video may be queued repeatedly.
        for (int i = 0; i < 12; ++i)
            controller().add(makeRequest(u"bbbbbbbbbbb"_s));
        QQuickItem *bar = item(u"jobListScrollBar"_s);
        QVERIFY(bar);
        QTRY_VERIFY_WITH_TIMEOUT(isShown(bar), deadline);
        // The size is the visible share of the content, so any value below 1 means there is more
        // to scroll to.
        QVERIFY(bar->property("size").toReal() < 1);
        QQuickItem *list = item(u"jobList"_s);
        // Both boxes are mapped to the scene because the two items need not share a parent, and
        // their own coordinates could not be compared.
        const QRectF barBox = bar->mapRectToScene(bar->boundingRect());
        const QRectF listBox = list->mapRectToScene(list->boundingRect());
        QCOMPARE(barBox.right(), listBox.right());
        QVERIFY(barBox.top() >= listBox.top() && barBox.bottom() <= listBox.bottom());

        // Drawn: the thumb's colour within the bar.
        const QImage frame = test::grabFrame(*m_view, deadline);
        QVERIFY(frame.save(test::rendersFolder() + u"/clip-queue-scroll-bar.png"_s));
        QQuickItem *thumb = bar->property("contentItem").value<QQuickItem *>();
        QVERIFY(thumb);
        // The middle of the thumb, clear of any rounded or blended edge, scaled from scene units
        // to image pixels.
        const QPointF centre = thumb->mapToScene({thumb->width() / 2, thumb->height() / 2});
        QCOMPARE(QColor(frame.pixel((centre * frame.devicePixelRatio()).toPoint())).rgb(),
                 thumb->property("color").value<QColor>().rgb());
    }

    // "Open clip" on a completed card opens the clip with the desktop's default program and "Show
    // in folder" asks the desktop to show it in its folder; a clip that is no longer there says
    // so, and nothing is opened.
    void openClipOpensTheSavedFile_data() {
        QTest::addColumn<bool>("there");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        // Makes four rows: each of the two buttons, with the file present and with it gone.
        for (const bool there : {true, false}) {
            const char *where = there ? "there" : "gone";
            QTest::addRow("open, %s", where) << there << u"openClipButton"_s << u"Open clip"_s;
            QTest::addRow("show in folder, %s", where)
                << there << u"showInFolderButton"_s << u"Show in folder"_s;
        }
    }
    void openClipOpensTheSavedFile() {
        QFETCH(bool, there);
        QFETCH(QString, button);
        QFETCH(QString, name);
        // The service takes ownership, and the raw pointer stays usable until the guard below
        // uninstalls the shell at the end of the function.
        auto *shell = new RecordingShell;
        DesktopShell::install(std::unique_ptr<DesktopShell>(shell));
        // Guards are used because a failed check returns early; the cleanup then still runs and
        // the next row starts clean.
        const auto uninstall = qScopeGuard([] { DesktopShell::install(nullptr); });
        QTemporaryDir folder;
        const QString path = folder.filePath(u"aaaaaaaaaaa_0-10.mkv"_s);
        // An empty file is enough, since the actions are recorded and nothing reads the clip.
        if (there) {
            QFile clip(path);
            QVERIFY(clip.open(QIODevice::WriteOnly));
        }
        OpenedFiles opened;
        // Sends every file URL to the recorder, so no real program starts during the test.
        QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
        // Declared after the recorder and therefore run before it is destroyed, so the handler
        // never points to a dead object.
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"file"_s); });
        QVERIFY(showQueue());
        runAndComplete(u"aaaaaaaaaaa"_s, path);
        QTRY_VERIFY_WITH_TIMEOUT(isShown(inCard(u"1"_s, button)), deadline);
        QQuickItem *pressed = inCard(u"1"_s, button);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(pressed);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        click(pressed);
        const bool opens = button == u"openClipButton"_s;
        if (there) {
            // Waits for either recorder, then compares both, so a button that takes the wrong
            // action fails at once instead of running into the time limit.
            QTRY_VERIFY_WITH_TIMEOUT(!opened.urls.isEmpty() || !shell->shown.isEmpty(), deadline);
            QCOMPARE(opened.urls, opens ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
            QCOMPARE(shell->shown, opens ? QStringList() : QStringList{path});
            QCOMPARE(text(item(u"notice"_s)), QString());
        } else {
            // The notice is the sign that the click has been handled; only then do the empty
            // recorders prove that nothing was opened.
            QTRY_COMPARE_WITH_TIMEOUT(text(item(u"notice"_s)),
                                      u"The clip is no longer at "_s + path + u"."_s, deadline);
            QVERIFY(opened.urls.isEmpty());
            QVERIFY(shell->shown.isEmpty());
        }
    }

    void accessibleNamesAndTabOrder() {
        QVERIFY(showQueue());
        // Given both an error and a warning, so that both message heads take part in the tab
        // order.
        runAndFail(u"aaaaaaaaaaa"_s, u"Download failed: ERROR: unavailable"_s, u"careful"_s);
        runAndComplete(u"bbbbbbbbbbb"_s, u"/home/me/Clips/b.mkv"_s);
        QTRY_VERIFY_WITH_TIMEOUT(card(u"2"_s), deadline);

        QAccessibleInterface *cardInfo = QAccessible::queryAccessibleInterface(card(u"1"_s));
        QVERIFY(cardInfo);
        QCOMPARE(cardInfo->role(), QAccessible::Grouping);
        // Without a title the id stands alone before the status.
        QCOMPARE(cardInfo->text(QAccessible::Name), u"aaaaaaaaaaa, Failed"_s);
        QAccessibleInterface *heading =
            QAccessible::queryAccessibleInterface(item(u"queueHeading"_s));
        QCOMPARE(heading->text(QAccessible::Name), u"Clip queue (2)"_s);
        QAccessibleInterface *status =
            QAccessible::queryAccessibleInterface(inCard(u"2"_s, u"statusLabel"_s));
        QCOMPARE(status->role(), QAccessible::StaticText);
        QCOMPARE(status->text(QAccessible::Name), u"Completed"_s);

        // Tab walks every button in the order they are drawn.
        const QList<QPair<QQuickItem *, QString>> order{
            {item(u"clearFinishedButton"_s), u"Clear finished"_s},
            {inCard(u"1"_s, u"removeButton"_s), u"Remove from queue"_s},
            {inCard(u"1"_s, u"retryButton"_s), u"Retry"_s},
            {findItem(inCard(u"1"_s, u"errorMessage"_s), u"messageHead"_s), u"Error, closed"_s},
            {findItem(inCard(u"1"_s, u"warningMessage"_s), u"messageHead"_s), u"Warning, closed"_s},
            {inCard(u"2"_s, u"removeButton"_s), u"Remove from queue"_s},
            {inCard(u"2"_s, u"openClipButton"_s), u"Open clip"_s},
            {inCard(u"2"_s, u"showInFolderButton"_s), u"Show in folder"_s},
            {inCard(u"2"_s, u"copyPathButton"_s), u"Copy output path"_s},
        };
        // Key events set the active focus item only in an active window, so activation is awaited
        // before the first Tab.
        m_view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        // Nothing has the focus yet, so the first Tab must land on the first entry. Each pass
        // moves one step, and a button missing from the list or out of place fails at its
        // position.
        for (const auto &[button, name] : order) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab);
            QTRY_COMPARE_WITH_TIMEOUT(m_view->activeFocusItem(), button, deadline);
            QAccessibleInterface *info = QAccessible::queryAccessibleInterface(button);
            QVERIFY(info);
            QCOMPARE(info->role(), QAccessible::Button);
            QCOMPARE(info->text(QAccessible::Name), name);
        }
        // Space presses the focused button: the copy button copies.
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(text(item(u"notice"_s)), u"Output path copied"_s, deadline);
    }
};

// Unlike the other tests here this one needs a GUI application object, for its window, input
// events and clipboard.
QTEST_MAIN(TestClipQueueView)
#include "test_clip_queue_view.moc"
