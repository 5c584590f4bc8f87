// Stand-ins for the controller's pipeline, catalog and preference store: each call waits until
// the test answers it, so a test decides exactly when every wait ends.
#pragma once

#include "controllers/clip_controller.h"
#include "services/pipeline/clip_pipeline.h"
#include "services/pipeline/frame_grabber.h"
#include "services/system/output_folder_preferences.h"
#include "services/ytdlp/subtitle_catalog.h"
#include "support/failures.h"

#include <QColor>
#include <QCoroFuture>
#include <QCoroTimer>
#include <QImage>
#include <QPromise>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>

namespace tessaro::test {

using namespace Qt::StringLiterals;

// A promise that a test settles later with a value or a failure.
template <typename T> class Pending {
public:
    Pending() : m_promise(std::make_shared<QPromise<T>>()) { m_promise->start(); }

    [[nodiscard]] QFuture<T> future() const { return m_promise->future(); }
    [[nodiscard]] bool isSettled() const { return m_promise->future().isFinished(); }

    void resolve(T value) {
        m_promise->addResult(std::move(value));
        m_promise->finish();
    }
    template <typename E> void reject(const E &failure) {
        m_promise->setException(std::make_exception_ptr(failure));
        m_promise->finish();
    }

private:
    std::shared_ptr<QPromise<T>> m_promise;
};

class FakePipeline : public ClipPipeline {
public:
    struct Run {
        ClipRequestPtr request;
        ProgressCallback onProgress;
        WarningCallback onWarning;
        TitleCallback onTitle;
        Pending<QString> result;
    };

    // "prune", "clear" and "run:<videoId>" in call order.
    QStringList events;
    // The same, kept by the harness: the pipeline itself goes once its last user lets it go,
    // which can be before the test has looked.
    std::shared_ptr<QStringList> lastingEvents = std::make_shared<QStringList>();
    QList<Run> runs;
    // Held prunes and clears wait for settleMaintenance(); others end on the next event.
    bool holdMaintenance = false;
    QList<Pending<bool>> maintenance;
    // When set, every maintenance fails with it.
    std::exception_ptr maintenanceFailure;
    bool disposed = false;

    // Recorded where the harness still sees it: the last run that held the pipeline has ended.
    ~FakePipeline() override { *lastingEvents << u"gone"_s; }

    QCoro::Task<QString> run(ClipRequestPtr request, Observer observer) override {
        record(u"run:"_s + request->videoId());
        if (disposed)
            throw StateFailure(u"Processing was stopped."_s);
        runs.append(Run{request,
                        std::move(observer.progress),
                        std::move(observer.warning),
                        std::move(observer.title),
                        {}});
        const QFuture<QString> result = runs.last().result.future();
        co_return co_await result;
    }

    void record(const QString &event) {
        events << event;
        *lastingEvents << event;
    }

    QCoro::Task<void> pruneCache() override { return maintain(u"prune"_s); }
    QCoro::Task<void> clearCache() override { return maintain(u"clear"_s); }

    // "stopRuns" is recorded as an event too.
    void stopRuns() override {
        record(u"stopRuns"_s);
        stopUnsettled();
    }
    void dispose() override {
        disposed = true;
        stopUnsettled();
    }

    void complete(qsizetype index, const QString &path) { runs[index].result.resolve(path); }
    template <typename E> void fail(qsizetype index, const E &failure) {
        runs[index].result.reject(failure);
    }
    // Ends the oldest held maintenance that is still running.
    void settleMaintenance() {
        for (Pending<bool> &pending : maintenance) {
            if (!pending.isSettled()) {
                pending.resolve(true);
                return;
            }
        }
    }
    [[nodiscard]] qsizetype count(const QString &event) const { return events.count(event); }

private:
    void stopUnsettled() {
        for (Run &run : runs) {
            if (!run.result.isSettled())
                run.result.reject(StateFailure(u"Processing was stopped."_s));
        }
    }
    QCoro::Task<void> maintain(QString event) {
        record(event);
        if (holdMaintenance) {
            maintenance.append(Pending<bool>());
            const QFuture<bool> done = maintenance.last().future();
            co_await done;
        } else {
            QCoro::Task<void> nextEvent = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await std::move(nextEvent);
        }
        if (maintenanceFailure)
            std::rethrow_exception(maintenanceFailure);
    }
};

class FakeCatalog : public SubtitleCatalog {
public:
    struct Load {
        QString url;
        Pending<SubtitleTrackList> result;
    };

    struct VideoLoad {
        QString url;
        Pending<VideoMetadata> result;
    };

    QList<Load> loads;
    // The metadata calls for the video's facts, each waiting as the loads do.
    QList<VideoLoad> videoLoads;
    bool disposed = false;

    QCoro::Task<SubtitleTrackList> load(QString url) override {
        loads.append(Load{url, {}});
        const QFuture<SubtitleTrackList> result = loads.last().result.future();
        co_return co_await result;
    }
    QCoro::Task<VideoMetadata> loadVideo(QString url) override {
        videoLoads.append(VideoLoad{url, {}});
        const QFuture<VideoMetadata> result = videoLoads.last().result.future();
        co_return co_await result;
    }
    void dispose() override { disposed = true; }
};

// Frames without ffmpeg: every picture is drawn at once (unless held), a grey whose shade
// follows the time, so that a test can tell which time a picture shows.
class FakeFrameGrabber : public FrameGrabber {
public:
    struct Grab {
        QString source;
        double seconds = 0;
        QString path;
        Pending<bool> result;
    };

    QList<Grab> grabs;
    // Held grabs wait until the test settles them; others draw at once.
    bool hold = false;
    // Pictures written so far.
    qsizetype drawn = 0;

    QCoro::Task<std::optional<LocalSource>> cachedSource(QString) override {
        co_return LocalSource{u"/cached/source.137.mp4"_s, nullptr};
    }
    QCoro::Task<QString> streamUrl(QString) override { co_return u"http://127.0.0.1:9/none"_s; }
    QCoro::Task<void> grab(QString source, double seconds, QString pngPath) override {
        grabs.append(Grab{source, seconds, pngPath, {}});
        if (hold) {
            const QFuture<bool> done = grabs.last().result.future();
            co_await done;
        }
        QImage picture(320, 180, QImage::Format_RGB32);
        picture.fill(shadeOf(seconds));
        if (!picture.save(pngPath))
            throw FormatFailure(u"The picture could not be written."_s);
        ++drawn;
    }
    void dispose() override {}

    // The grey a picture of the frame at `seconds` is filled with.
    [[nodiscard]] static QColor shadeOf(double seconds) {
        const int level = 40 + int(seconds) % 200;
        return QColor(level, level, level);
    }
};

class FakePreferences : public OutputFolderPreferences {
public:
    struct Save {
        QString folder;
        Pending<bool> result;
    };

    std::optional<QString> stored;
    Pending<bool> loadResult; // the test settles it; a rejection is a failed read
    // Every save waits until the test settles it; `saves` lists them in the order they began.
    QList<Save> saves;
    // Saves whose wait has ended, either way; the controller resumes in the same step.
    int savesEnded = 0;

    QCoro::Task<std::optional<QString>> load() override {
        const QFuture<bool> done = loadResult.future();
        co_await done;
        co_return stored;
    }
    QCoro::Task<void> save(QString folder) override {
        saves.append(Save{folder, {}});
        const QFuture<bool> done = saves.last().result.future();
        try {
            co_await done;
        } catch (...) {
            ++savesEnded;
            throw;
        }
        ++savesEnded;
        stored = folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    }
};

// A controller over the three fakes. The fakes are owned by the controller; the pointers are
// filled when the controller builds them.
struct ControllerHarness {
    FakePipeline *pipeline = nullptr;
    // What every pipeline built so far was asked, readable after the pipeline is gone.
    std::shared_ptr<QStringList> pipelineEvents = std::make_shared<QStringList>();
    FakeCatalog *catalog = nullptr;
    FakeFrameGrabber *frames = nullptr;
    FakePreferences *preferences = nullptr;
    int pipelinesMade = 0;
    int catalogsMade = 0;
    // Whether the pipeline, once built, holds its prunes and clears.
    bool holdMaintenance = false;
    std::unique_ptr<ClipController> controller;

    // `tools`: where the real services that the controller keeps (tool versions, the yt-dlp
    // update) find their tools; nowhere by default.
    // `desktopShell`: the desktop program's shell, for a controller with a desktop presence.
    explicit ControllerHarness(std::chrono::milliseconds cacheInterval = std::chrono::hours(1),
                               std::optional<BundledTools> tools = std::nullopt,
                               DesktopShell *desktopShell = nullptr) {
        ClipController::Services services;
        services.tools = tools ? *tools : BundledTools(u"/nonexistent/tools"_s);
        services.makePipeline = [this](std::shared_ptr<YtDlp>) {
            auto made = std::make_unique<FakePipeline>();
            made->holdMaintenance = holdMaintenance;
            made->lastingEvents = pipelineEvents;
            pipeline = made.get();
            ++pipelinesMade;
            return made;
        };
        services.makeCatalog = [this](std::shared_ptr<YtDlp>) {
            auto made = std::make_unique<FakeCatalog>();
            catalog = made.get();
            ++catalogsMade;
            return made;
        };
        services.makeFrameGrabber = [this](std::shared_ptr<YtDlp>) {
            auto made = std::make_unique<FakeFrameGrabber>();
            frames = made.get();
            return made;
        };
        auto prefs = std::make_unique<FakePreferences>();
        preferences = prefs.get();
        services.preferences = std::move(prefs);
        services.cacheInterval = cacheInterval;
        services.desktopShell = desktopShell;
        // The tools folder is nowhere: a check would only say so on every screen.
        services.checkToolsAtStart = false;
        controller = std::make_unique<ClipController>(std::move(services));
    }

    // With held maintenance: lets the held prunes end (the start-up prune, then the one before
    // the job) until the queue has started its next run. False when none starts within
    // `timeoutMs`.
    bool startNextJob(int timeoutMs) {
        const qsizetype before = pipeline ? pipeline->runs.size() : 0;
        const auto hasHeldPrune = [this] {
            return pipeline &&
                   std::any_of(pipeline->maintenance.cbegin(), pipeline->maintenance.cend(),
                               [](const Pending<bool> &held) { return !held.isSettled(); });
        };
        if (!QTest::qWaitFor(hasHeldPrune, timeoutMs))
            return false;
        pipeline->settleMaintenance();
        if (pipeline->count(u"prune"_s) == 1) {
            if (!QTest::qWaitFor(hasHeldPrune, timeoutMs))
                return false;
            pipeline->settleMaintenance();
        }
        return QTest::qWaitFor([&] { return pipeline->runs.size() == before + 1; }, timeoutMs);
    }
};

inline ClipRequestPtr makeRequest(const QString &videoId, qint64 start = 0, qint64 end = 10) {
    return std::make_shared<const ClipRequest>(
        videoId, u"https://www.youtube.com/watch?v="_s + videoId, u"/tmp/clips"_s, start, end,
        false, SubtitleTrackList{}, VideoQuality::p720);
}

} // namespace tessaro::test
