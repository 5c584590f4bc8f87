// The controller and the tools folder's yt-dlp: the hint about an old yt-dlp after it failed
// (over the real pipeline and catalog with the fake yt-dlp), and the update, which runs alone
// (over the fake pipeline, whose clip ends when the test says so).
#include "controller_fakes.h"
#include "fake_tools.h"

#include "controllers/clip_controller.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

// The day the real controller is told it is. A fixed date keeps the ages below constant:
// 2025.07.21 is 147 days before it, 2025.10.16 is 60 and 2025.12.01 is 14.
const QDate today(2025, 12, 15);

// The whole hint is compared, so its wording, the version and the day count all matter. The count
// depends on the date above: 10 days left in July, then 31, 30, 31 and 30, and 15 in December make
// 147. Changing either date means changing this number.
const QString oldHint =
    u"The yt-dlp in the tools folder is 147 days old (version 2025.07.21), and the video service "
    u"often stops working with old releases. Update it with \"Update yt-dlp\" under \"About "
    u"Tessaro!\" in the settings menu, or run tessaro-clip --update-yt-dlp."_s;

// Scenario entry for a download that succeeds: one mp4 holding both video and audio. Its duration
// of 2 is longer than the 0 to 1 range that request() asks for, so the range lies within the
// media.
QJsonObject download() {
    return QJsonObject{
        {u"files"_s,
         QJsonArray{QJsonObject{
             {u"fields"_s, QJsonObject{{u"format_id"_s, u"18"_s}, {u"ext"_s, u"mp4"_s}}},
             {u"media"_s,
              QJsonObject{{u"video"_s, true}, {u"audio"_s, true}, {u"duration"_s, 2}}}}}}};
}

// Scenario entry for a call that fails with exit code 1 and this text on stderr. The tests place
// it under "download", "subtitles-manual" or "metadata" to choose which call fails.
QJsonObject failure(const QString &stderrText) {
    return QJsonObject{{u"exitCode"_s, 1}, {u"stderr"_s, stderrText}};
}

} // namespace

// The hint tests build their controller with realController() and so run the fake yt-dlp as a
// process; the update tests use ControllerHarness and take only the tools from m_fake. Controllers
// are locals of the test functions, so they are gone before cleanup() deletes the folders they
// work with.
class TestClipControllerTools : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeTools> m_fake;
    // Held by pointer so that each test, and each data row, gets new empty folders; QTemporaryDir
    // deletes its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<QTemporaryDir> m_cache;

    // Replaces just the tools and the date; every other service is left as Services sets it up.
    // The tools come from m_fake, which therefore has to outlive the returned controller.
    std::unique_ptr<ClipController> realController() {
        ClipController::Services services;
        services.tools = m_fake->tools();
        services.today = [] { return today; };
        return std::make_unique<ClipController>(std::move(services));
    }

    // A request for the range 0 to 1 at 360p. With subtitles it carries one manual English track,
    // which is what leads to the "subtitles-manual" call; without them the track list stays empty.
    ClipRequestPtr request(bool withSubtitles) {
        SubtitleTrackList tracks;
        if (withSubtitles)
            tracks.append(SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::manual));
        return std::make_shared<const ClipRequest>(u"aaaaaaaaaaa"_s,
                                                   u"https://www.youtube.com/watch?v=aaaaaaaaaaa"_s,
                                                   QDir::toNativeSeparators(m_out->path()), 0, 1,
                                                   withSubtitles, tracks, VideoQuality::p360);
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row, so a scenario
    // or version set by one row cannot reach the next.
    void init() {
        m_fake = std::make_unique<FakeTools>();
        QVERIFY(m_fake->isValid());
        m_out = std::make_unique<QTemporaryDir>();
        m_cache = std::make_unique<QTemporaryDir>();
        // The variable holds for the whole process, so it is set again each time to point at the
        // new folder. Without it the code under test could read or fill the user's own cache.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
    }
    void cleanup() {
        m_fake.reset();
        m_out.reset();
        m_cache.reset();
    }

    // The job's error stays the pipeline's own; the hint is a warning beside it.
    void hintsAtAnOldYtDlpWhenItFailed_data() {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<bool>("withSubtitles");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");   // empty: none
        QTest::addColumn<QString>("warning"); // empty: none
        // Ends in a newline as printed output does. The expected job error uses trimmed(), because
        // the pipeline's message drops it.
        const QString botCheck = u"ERROR: [youtube] aaaaaaaaaaa: Sign in to confirm you're not a "
                                 u"bot\n"_s;
        // The pipeline's complete warning when the only requested track fails. Its own line about
        // an outdated yt-dlp is not the hint under test: it appears whatever the version, so the
        // rows for an old and a recent release both expect it.
        const QString subtitleWarning =
            u"Some manual subtitles could not be downloaded; continuing with available tracks.\n"
            u"yt-dlp may be out of date: update it (about dialog).\n"
            u"ERROR: Unable to download video subtitles for 'en': HTTP Error 403: Forbidden\n"
            u"Subtitles are unavailable; the clip will have no subtitles."_s;
        const QJsonObject failedSubtitles =
            failure(u"ERROR: Unable to download video subtitles for 'en': HTTP Error 403: "
                    u"Forbidden\n"_s);

        QTest::addRow("failed download, old yt-dlp")
            << QJsonObject{{u"download"_s, failure(botCheck)}} << false << u"2025.07.21"_s
            << int(ClipJobStatus::failed) << u"Download failed: "_s + botCheck.trimmed() << oldHint;
        // At 60 days the release still counts as recent: the same failure as above gives the same
        // error and no warning. Together with the first row this places the age limit somewhere
        // after 60 days and no later than 147.
        QTest::addRow("failed download, recent yt-dlp")
            << QJsonObject{{u"download"_s, failure(botCheck)}} << false << u"2025.10.16"_s
            << int(ClipJobStatus::failed) << u"Download failed: "_s + botCheck.trimmed()
            << QString();
        // Age alone is no reason for a hint; something must have failed as well.
        QTest::addRow("saved clip, old yt-dlp")
            << QJsonObject{{u"download"_s, download()}} << false << u"2025.07.21"_s
            << int(ClipJobStatus::completed) << QString() << QString();
        // A failed subtitle pass does not fail the job, yet it is enough for the hint, which goes
        // on a line of its own after the pipeline's warning.
        QTest::addRow("failed subtitle pass, old yt-dlp")
            << QJsonObject{{u"download"_s, download()}, {u"subtitles-manual"_s, failedSubtitles}}
            << true << u"2025.07.21"_s << int(ClipJobStatus::completed) << QString()
            << subtitleWarning + u'\n' + oldHint;
        QTest::addRow("failed subtitle pass, recent yt-dlp")
            << QJsonObject{{u"download"_s, download()}, {u"subtitles-manual"_s, failedSubtitles}}
            << true << u"2025.12.01"_s << int(ClipJobStatus::completed) << QString()
            << subtitleWarning;
    }
    void hintsAtAnOldYtDlpWhenItFailed() {
        QFETCH(QJsonObject, scenario);
        QFETCH(bool, withSubtitles);
        QFETCH(QString, installed);
        m_fake->setScenario(scenario);
        m_fake->setYtDlpVersion(installed);
        const std::unique_ptr<ClipController> controller = realController();
        QStringList hintsSignalled;
        // What happened first: the job's end or the hint (which needs yt-dlp's version, a read
        // that can take seconds).
        QStringList order;
        // Connected before the job is added, so no hint can be missed. The handler for changed
        // needs the job and can only follow add(); no event loop runs between the two.
        connect(controller.get(), &ClipController::toolHintAdded, this,
                [&](const QString &, const QString &hint) {
                    hintsSignalled.append(hint);
                    order.append(u"hint"_s);
                });
        controller->add(request(withSubtitles));
        const ClipJobPtr job = controller->jobs().at(0);
        connect(controller.get(), &ClipController::changed, this, [&] {
            // The signal also comes for progress and for the hint itself, so only the first sight
            // of a finished status is noted.
            if (isFinished(job->status) && !order.contains(u"finished"_s))
                order.append(u"finished"_s);
        });
        QTRY_VERIFY_WITH_TIMEOUT(isFinished(job->status), 60000);
        // A finished status is not enough to wait for, since the hint may still be on its way. The
        // queue keeps draining until that is settled, and only then is the warning final.
        QTRY_VERIFY_WITH_TIMEOUT(!controller->queue()->isDraining(), 60000);

        QFETCH(int, status);
        QVERIFY2(int(job->status) == status, qPrintable(job->error.value_or(u"-"_s)));
        QFETCH(QString, error);
        QCOMPARE(job->error.value_or(QString()), error);
        QFETCH(QString, warning);
        QCOMPARE(job->warning.value_or(QString()), warning);
        // Taken from the expected warning, so the rows need no extra column. It holds when the
        // hint stands alone and when it follows the subtitle warning.
        const bool hinted = warning.endsWith(oldHint);
        // Comparing the lists also proves that the hint is signalled once and not repeated.
        QCOMPARE(hintsSignalled, hinted ? QStringList{oldHint} : QStringList());
        // The job shows its end at once; the hint joins it when it is known.
        QCOMPARE(order,
                 hinted ? (QStringList{u"finished"_s, u"hint"_s}) : QStringList{u"finished"_s});
    }

    // After the Part's own message and the failure, on the same line.
    // The refusal's sentence comes first; an old yt-dlp is named only where an update may help
    // (not for a private video).
    void hintsAtAnOldYtDlpWhenTheSubtitleListingFailed_data() {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<QString>("hint");
        const QString botCheck =
            u"ERROR: [youtube] aaaaaaaaaaa: Sign in to confirm you’re not a bot"_s;
        const QString botAdvice = u"YouTube wants a signed-in viewer: choose your browser under "
                                  u"\"Use cookies from\" (you must be signed in to YouTube "
                                  u"there), then retry."_s;
        // The hint column includes the space that joins it to the error, since + binds tighter
        // than <<. Rows without a hint pass an empty string, so the test can append the column as
        // it is.
        QTest::addRow("bot check, old yt-dlp")
            << botCheck << u"2025.07.21"_s << botAdvice << u' ' + oldHint;
        QTest::addRow("bot check, recent yt-dlp")
            << botCheck << u"2025.12.01"_s << botAdvice << QString();
        QTest::addRow("private video, old yt-dlp")
            << u"ERROR: [youtube] aaaaaaaaaaa: Private video"_s << u"2025.07.21"_s
            << u"Only some viewers may watch this video; cookies of an account that can watch "
               u"it may help."_s
            << QString();
    }
    void hintsAtAnOldYtDlpWhenTheSubtitleListingFailed() {
        QFETCH(QString, printed);
        QFETCH(QString, installed);
        // The newline is added only to what the fake prints; the expected error below ends with
        // the text without it.
        m_fake->setScenario({{u"metadata"_s, failure(printed + u'\n')}});
        m_fake->setYtDlpVersion(installed);
        const std::unique_ptr<ClipController> controller = realController();
        // The first error shown, and whether the loading bar had stopped by then.
        std::optional<QString> firstError;
        bool loadingWhenShown = false;
        // The loading state has to be read inside the handler. Once the load has ended it would be
        // false in any case and would say nothing about the moment the error appeared.
        connect(controller.get(), &ClipController::changed, this, [&] {
            if (!firstError && controller->subtitleError()) {
                firstError = controller->subtitleError();
                loadingWhenShown = controller->subtitles()->isLoading();
            }
        });
        const AsyncOperation load = controller->loadSubtitles(u"https://youtu.be/aaaaaaaaaaa"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!load.isRunning(), 60000);
        QFETCH(QString, advice);
        QFETCH(QString, hint);
        const QString error = advice +
                              u"\nCould not load subtitle languages. Retry or turn Download subs "
                              u"off. Unable to load subtitle choices. Retry this video.: "_s +
                              printed;
        // The load runs until the hint has been added, so the complete text can be compared as
        // soon as it ends.
        QCOMPARE(controller->subtitleError().value_or(QString()), error + hint);
        // The error shows at once, the loading bar gone; the hint joins it when it is known.
        QCOMPARE(firstError, std::optional<QString>(error));
        QVERIFY(!loadingWhenShown);
    }

    // Order under test: clip one runs, the update is asked for, clip two is queued, clip one ends,
    // the update runs, clip two starts. The fake pipeline never calls yt-dlp, so every call m_fake
    // records here belongs to the update.
    void anUpdateWaitsForTheRunningClipAndTheQueueWaitsForTheUpdate() {
        m_fake->setYtDlpVersion(u"2025.07.21"_s);
        m_fake->setScenario({{u"update"_s, QJsonObject{{u"latest"_s, u"2025.11.12"_s}}}});
        ControllerHarness harness(std::chrono::hours(1), m_fake->tools());
        ClipController &c = *harness.controller;
        c.add(makeRequest(u"aaaaaaaaaaa"_s));
        // The pipeline pointer may still be null until the queue first needs it, hence the guard.
        // The update must be asked for only after the clip runs, or there would be nothing for it
        // to wait for.
        QTRY_COMPARE_WITH_TIMEOUT(harness.pipeline ? harness.pipeline->runs.size() : 0, 1, 30000);

        const AsyncOperation update = c.updateYtDlp();
        // Already true while the update is only waiting; this is what holds back the second clip.
        QVERIFY(c.isYtDlpUpdating());
        QCOMPARE(c.ytDlpUpdateStep(), u"Waiting for the running clip to finish…"_s);
        QVERIFY(c.updateYtDlp() == update); // a second press joins it

        // Queued meanwhile: it must not start before the update has ended.
        c.add(makeRequest(u"bbbbbbbbbbb"_s));
        const ClipJobPtr second = c.jobs().at(1);
        // Keeps the updating state from the moment the second job first leaves the queued status.
        // It stays empty if that is never seen, and the last comparison then fails too.
        std::optional<bool> updatingWhenSecondStarted;
        connect(&c, &ClipController::changed, this, [&] {
            if (!updatingWhenSecondStarted && second->status != ClipJobStatus::queued)
                updatingWhenSecondStarted = c.isYtDlpUpdating();
        });
        QCOMPARE(m_fake->callKinds(), QStringList());

        harness.pipeline->complete(0, u"/tmp/clips/aaaaaaaaaaa_0-10.mkv"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!update.isRunning(), 60000);
        // A single call although the update was asked for twice.
        QCOMPARE(m_fake->callKinds(), QStringList{u"update"_s});
        QVERIFY(c.lastYtDlpUpdate().has_value());
        QCOMPARE(c.lastYtDlpUpdate()->message(),
                 u"yt-dlp was updated from 2025.07.21 to 2025.11.12."_s);
        QVERIFY(!c.isYtDlpUpdating());
        QCOMPARE(c.ytDlpUpdateStep(), QString());

        // Nothing asks the queue to go on: the end of the update has to resume it.
        QTRY_COMPARE_WITH_TIMEOUT(harness.pipeline->runs.size(), 2, 30000);
        QCOMPARE(updatingWhenSecondStarted, std::optional<bool>(false));
    }

    // With nothing running the update starts at once; a listing asked for meanwhile waits.
    void aSubtitleListingWaitsForTheUpdate() {
        m_fake->setYtDlpVersion(u"2025.07.21"_s);
        m_fake->setScenario({{u"update"_s, QJsonObject{{u"latest"_s, u"2025.11.12"_s}}}});
        ControllerHarness harness(std::chrono::hours(1), m_fake->tools());
        ClipController &c = *harness.controller;
        const AsyncOperation update = c.updateYtDlp();
        QVERIFY(c.ytDlpUpdateStep() != u"Waiting for the running clip to finish…"_s);

        const AsyncOperation load = c.loadSubtitles(u"https://youtu.be/aaaaaaaaaaa"_s);
        QVERIFY(c.isSubtitleLoading());
        // No catalog yet, or one without loads, both mean that the listing was not passed on,
        // although the controller already reports it as loading.
        QCOMPARE(harness.catalog ? harness.catalog->loads.size() : 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!update.isRunning(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(harness.catalog ? harness.catalog->loads.size() : 0, 1, 30000);
        // The fake catalog answers only when told to. An empty answer still counts as loaded.
        harness.catalog->loads[0].result.resolve({});
        QTRY_VERIFY_WITH_TIMEOUT(!load.isRunning(), 30000);
        QVERIFY(c.subtitlesLoaded());
    }
};

QTEST_GUILESS_MAIN(TestClipControllerTools)
#include "test_clip_controller_tools.moc"
