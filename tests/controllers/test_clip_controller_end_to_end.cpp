// The controller over the real pipeline: the fake yt-dlp "downloads" small media made by the real
// ffmpeg, which then cuts and encodes the clips. Per-user folders point into this run's folder.
#include "controllers/clip_controller.h"
#include "fake_tools.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

QJsonObject download(double duration = 2) {
    return QJsonObject{
        {u"stdout"_s, QJsonArray{u"clip-progress:  40.0%"_s, u"clip-progress:100.0%"_s}},
        {u"files"_s,
         QJsonArray{QJsonObject{
             {u"fields"_s, QJsonObject{{u"format_id"_s, u"18"_s}, {u"ext"_s, u"mp4"_s}}},
             {u"media"_s,
              QJsonObject{{u"video"_s, true}, {u"audio"_s, true}, {u"duration"_s, duration}}}}}}};
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

class TestClipControllerEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeTools> m_fake;
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<ClipController> m_controller;
    // The most jobs seen running at once, checked on every notification.
    int m_mostRunning = 0;

    ClipRequestPtr request(const QString &videoId) {
        return std::make_shared<const ClipRequest>(videoId,
                                                   u"https://www.youtube.com/watch?v="_s + videoId,
                                                   QDir::toNativeSeparators(m_out->path()), 0, 1,
                                                   false, SubtitleTrackList{}, VideoQuality::p360);
    }

    QStringList downloadedUrls() const {
        QStringList urls;
        for (const QStringList &call : m_fake->calls())
            urls << call.last();
        return urls;
    }

private Q_SLOTS:
    void init() {
        m_fake = std::make_unique<FakeTools>();
        QVERIFY(m_fake->isValid());
        m_out = std::make_unique<QTemporaryDir>();
        // A fresh source cache per test, so that no test reuses another's download.
        m_cache = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache->path()));
        ClipController::Services services;
        services.tools = m_fake->tools();
        services.rateLimitDelay = std::chrono::milliseconds(50);
        m_controller = std::make_unique<ClipController>(std::move(services));
        m_mostRunning = 0;
        connect(m_controller.get(), &ClipController::changed, this, [this] {
            int running = 0;
            for (const ClipJobPtr &job : m_controller->jobs())
                running += isRunning(job->status);
            m_mostRunning = std::max(m_mostRunning, running);
        });
    }
    void cleanup() {
        m_controller.reset();
        m_fake.reset();
        m_out.reset();
        m_cache.reset();
    }

    void threeQueuedClipsCompleteInOrder() {
        m_fake->setScenario(QJsonObject{{u"download"_s, download()}});
        ClipController &c = *m_controller;
        c.initializeCache();
        const QStringList ids{u"aaaaaaaaaaa"_s, u"bbbbbbbbbbb"_s, u"ccccccccccc"_s};
        for (const QString &id : ids)
            c.add(request(id));
        const QList<ClipJobPtr> jobs = c.jobs();
        QTRY_VERIFY_WITH_TIMEOUT(!c.isDraining() && jobs[2]->status != ClipJobStatus::queued,
                                 60000);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(jobs[i]->status == ClipJobStatus::completed,
                     qPrintable(jobs[i]->error.value_or(u"?"_s)));
            QCOMPARE(
                jobs[i]->outputPath,
                QDir::toNativeSeparators(QDir(m_out->path()).filePath(ids[i] + u"_0-1.mkv"_s)));
            QCOMPARE(jobs[i]->progress, 1.0);
            QCOMPARE(jobs[i]->error, std::nullopt);
        }
        QCOMPARE(entries(m_out->path()),
                 QStringList({u"aaaaaaaaaaa_0-1.mkv"_s, u"bbbbbbbbbbb_0-1.mkv"_s,
                              u"ccccccccccc_0-1.mkv"_s}));
        QStringList expectedUrls;
        for (const QString &id : ids)
            expectedUrls << u"https://www.youtube.com/watch?v="_s + id;
        QCOMPARE(downloadedUrls(), expectedUrls);
        QCOMPARE(m_mostRunning, 1);
        QCOMPARE(c.cacheError(), std::nullopt);
    }

    void failingJobIsMarkedFailedWhileTheNextStillRuns() {
        m_fake->setScenario(QJsonObject{
            {u"download"_s,
             QJsonArray{
                 QJsonObject{{u"exitCode"_s, 1},
                             {u"stderr"_s, u"ERROR: [youtube] aaaaaaaaaaa: Video unavailable\n"_s}},
                 download()}}});
        ClipController &c = *m_controller;
        c.add(request(u"aaaaaaaaaaa"_s));
        c.add(request(u"bbbbbbbbbbb"_s));
        const QList<ClipJobPtr> jobs = c.jobs();
        QTRY_COMPARE_WITH_TIMEOUT(jobs[0]->status, ClipJobStatus::failed, 30000);
        QCOMPARE(jobs[0]->error,
                 u"Download failed: ERROR: [youtube] aaaaaaaaaaa: Video unavailable"_s);
        QCOMPARE(jobs[0]->refusal, (YtDlpRefusalNote{YtDlpRefusal::removed, {}}));
        QCOMPARE(jobs[0]->progress, std::nullopt);
        QCOMPARE(jobs[0]->outputPath, std::nullopt);
        // The failure ends one job, not the queue.
        QVERIFY(c.isDraining());
        QTRY_COMPARE_WITH_TIMEOUT(jobs[1]->status, ClipJobStatus::completed, 30000);
        QCOMPARE(entries(m_out->path()), QStringList({u"bbbbbbbbbbb_0-1.mkv"_s}));
        QCOMPARE(m_mostRunning, 1);
    }

    // YouTube's bot check: the job fails with yt-dlp's message and the refusal's kind; once the
    // user has chosen a browser, Retry downloads with its cookies and makes the clip.
    void botCheckFailsUntilCookiesAreChosen() {
        QJsonObject signedIn = download();
        signedIn.insert(u"requiresCookies"_s, true);
        m_fake->setScenario(QJsonObject{{u"download"_s, signedIn},
                                        {u"browserProfiles"_s, QJsonArray{u"firefox"_s}}});
        ClipController &c = *m_controller;
        c.add(request(u"aaaaaaaaaaa"_s));
        const ClipJobPtr job = c.jobs().first();
        QTRY_COMPARE_WITH_TIMEOUT(job->status, ClipJobStatus::failed, 30000);
        const QJsonObject botCheck = test::ytDlpFailureSamples().value(u"bot-check"_s).toObject();
        QCOMPARE(job->error,
                 u"Download failed: "_s + botCheck.value(u"stderr"_s).toString().trimmed());
        QCOMPARE(job->refusal, (YtDlpRefusalNote{YtDlpRefusal::botCheck, {}}));
        QVERIFY(!m_fake->calls().first().contains(u"--cookies-from-browser"_s));

        // As the menu would, without remembering it in the settings the other tests share.
        c.cookies()->use(CookieSource::fromBrowser(u"firefox"_s));
        c.retry(job);
        QTRY_COMPARE_WITH_TIMEOUT(job->status, ClipJobStatus::completed, 30000);
        QCOMPARE(job->error, std::nullopt);
        QCOMPARE(job->refusal, std::nullopt);
        const QStringList retried = m_fake->calls().last();
        const qsizetype common = m_fake->tools().ytDlpArguments().size();
        QCOMPARE(retried.mid(common, 2), (QStringList{u"--cookies-from-browser"_s, u"firefox"_s}));
        QCOMPARE(entries(m_out->path()), QStringList({u"aaaaaaaaaaa_0-1.mkv"_s}));
    }

    // A download refused for too many requests waits (shown as such) and tries once more by
    // itself; a second refusal ends the job with the sentence.
    void rateLimitedDownloadIsTriedOnceMore_data() {
        QTest::addColumn<bool>("secondRefused");
        QTest::addRow("the second try works") << false;
        QTest::addRow("the second try is refused too") << true;
    }
    void rateLimitedDownloadIsTriedOnceMore() {
        QFETCH(bool, secondRefused);
        const QJsonObject refused{{u"failure"_s, u"rate-limited"_s}};
        m_fake->setScenario(
            QJsonObject{{u"download"_s,
                         QJsonArray{refused, secondRefused ? refused : download(), download()}}});
        ClipController &c = *m_controller;
        QStringList seen;
        connect(&c, &ClipController::changed, this, [&] {
            const QString status = name(c.jobs().first()->status);
            if (seen.isEmpty() || seen.last() != status)
                seen << status;
        });
        c.add(request(u"aaaaaaaaaaa"_s));
        const ClipJobPtr job = c.jobs().first();
        QTRY_VERIFY_WITH_TIMEOUT(isFinished(job->status) && !c.isDraining(), 30000);
        QCOMPARE(m_fake->callKinds(), (QStringList{u"download"_s, u"download"_s}));
        QVERIFY2(seen.contains(u"waiting"_s), qPrintable(seen.join(u' ')));
        QCOMPARE(job->status, secondRefused ? ClipJobStatus::failed : ClipJobStatus::completed);
        QVERIFY(job->warning.value_or(QString()).contains(u"trying again in a minute"_s));
        if (secondRefused)
            QCOMPARE(job->refusal, (YtDlpRefusalNote{YtDlpRefusal::tooManyRequests, {}}));
    }

    // Stop ends the wait at once: the job is stopped, not tried again.
    void stopWhileWaitingForTheRateLimit() {
        m_fake->setScenario(
            QJsonObject{{u"download"_s, QJsonObject{{u"failure"_s, u"rate-limited"_s}}}});
        ClipController &c = *m_controller;
        c.queue()->setRateLimitDelay(std::chrono::hours(1));
        c.add(request(u"aaaaaaaaaaa"_s));
        const ClipJobPtr job = c.jobs().first();
        QTRY_COMPARE_WITH_TIMEOUT(job->status, ClipJobStatus::waiting, 30000);
        c.queue()->stop(job);
        QTRY_VERIFY_WITH_TIMEOUT(!c.isDraining(), 30000);
        QCOMPARE(job->status, ClipJobStatus::stopped);
        QCOMPARE(m_fake->callKinds(), QStringList{u"download"_s});
    }

    void disposeDuringADownloadLeavesTheJobAndStopsTheTool() {
        QJsonObject hanging = download();
        hanging.insert(u"hang"_s, true);
        m_fake->setScenario(QJsonObject{{u"download"_s, hanging}});
        ClipController &c = *m_controller;
        c.add(request(u"aaaaaaaaaaa"_s));
        const ClipJobPtr job = c.jobs().at(0);
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->calls().size(), 1, 30000);
        c.dispose();
        // dispose() drops every receiver of changed(): a spy made before could never count.
        QSignalSpy spy(&c, &ClipController::changed);
        // The queue stops once the killed download's failure has come back.
        QTRY_VERIFY_WITH_TIMEOUT(!c.isDraining(), 30000);
        QCOMPARE(job->status, ClipJobStatus::downloading);
        QCOMPARE(job->error, std::nullopt);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(entries(m_out->path()), QStringList());
    }
};

int main(int argc, char *argv[]) {
    // The preference store lives in the per-user config folder: use this run's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(u"TessaroTests"_s);
    QCoreApplication::setApplicationName(u"test_clip_controller_end_to_end"_s);
    TestClipControllerEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clip_controller_end_to_end.moc"
