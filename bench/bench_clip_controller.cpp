// What a long queue costs the controller: 1,000 jobs, the RSS of the process, and the time one
// change notification takes when the screen re-reads `jobs` and when a list view re-reads the
// changed row of the job model. Measured with the running job first in the queue (999 queued
// behind it) and last (999 finished before it). Prints figures only.
#include "bench_support.h"
#include "controllers/clip_controller.h"
#include "services/pipeline/clip_pipeline.h"
#include "services/system/output_folder_preferences.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QElapsedTimer>
#include <QFile>
#include <QPromise>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

constexpr int jobCount = 1000;
constexpr int notifications = 20000;

// A pipeline whose first `quickRuns` runs end at once; the next one waits until the benchmark
// ends it. Prunes end at once.
class HeldPipeline : public ClipPipeline {
public:
    explicit HeldPipeline(int quickRuns) : m_quickRuns(quickRuns) {}

    ProgressCallback onProgress;
    QPromise<QString> result;

    QCoro::Task<QString> run(ClipRequestPtr, Observer observer) override {
        if (m_quickRuns-- > 0)
            co_return u"/out/clip.mkv"_s;
        onProgress = std::move(observer.progress);
        result.start();
        const QFuture<QString> done = result.future();
        co_return co_await done;
    }
    QCoro::Task<void> pruneCache() override { co_return; }
    QCoro::Task<void> clearCache() override { co_return; }
    void dispose() override {}

private:
    int m_quickRuns;
};

double microsecondsEach(qint64 nanoseconds, int count) {
    return nanoseconds / 1000.0 / count;
}

void measure(const char *label, int finishedBefore, const QString &toolsFolder) {
    HeldPipeline *pipeline = nullptr;
    ClipController::Services services;
    services.tools = BundledTools(toolsFolder);
    services.makePipeline = [&pipeline, finishedBefore](std::shared_ptr<tessaro::YtDlp>) {
        auto made = std::make_unique<HeldPipeline>(finishedBefore);
        pipeline = made.get();
        return made;
    };
    ClipController controller(std::move(services));

    const qint64 rssBefore = bench::residentKib();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < jobCount; ++i) {
        controller.add(std::make_shared<const ClipRequest>(
            u"abcdefghijk"_s, u"https://www.youtube.com/watch?v=abcdefghijk"_s, u"/out"_s, i,
            i + 30, false, SubtitleTrackList{}, VideoQuality::p720));
    }
    const qint64 addNs = clock.nsecsElapsed();
    while (!pipeline || !pipeline->onProgress)
        QCoreApplication::processEvents();
    const qint64 rssAfter = bench::residentKib();

    std::printf("%s\n", label);
    // The second scenario reuses heap that the first one freed, so its growth reads low.
    std::printf("  process RSS            %.1f MiB (grew %.2f MiB while adding)\n",
                rssAfter / 1024.0, (rssAfter - rssBefore) / 1024.0);
    std::printf("  add, per job           %.2f us\n", microsecondsEach(addNs, jobCount));

    // The bare notification: the controller updates the job and its row; nobody listens.
    clock.restart();
    for (int i = 0; i < notifications; ++i)
        pipeline->onProgress(false, double(i % 100) / 100);
    const qint64 bareNs = clock.nsecsElapsed();

    // A screen that rebuilds from `jobs` on every notification.
    qint64 seen = 0;
    auto screen = QObject::connect(&controller, &ClipController::changed, [&controller, &seen] {
        for (const ClipJobPtr &job : controller.jobs())
            seen += int(job->status);
    });
    clock.restart();
    for (int i = 0; i < notifications; ++i)
        pipeline->onProgress(false, double(i % 100) / 100);
    const qint64 jobsNs = clock.nsecsElapsed();
    QObject::disconnect(screen);

    // A list view that re-reads every role of the row that changed.
    ClipJobListModel *model = controller.jobModel();
    const QList<int> roles = model->roleNames().keys();
    auto view = QObject::connect(model, &QAbstractItemModel::dataChanged,
                                 [model, &roles, &seen](const QModelIndex &from) {
                                     for (int role : roles)
                                         seen += model->data(from, role).isValid();
                                 });
    clock.restart();
    for (int i = 0; i < notifications; ++i)
        pipeline->onProgress(true, double(i % 100) / 100);
    const qint64 modelNs = clock.nsecsElapsed();
    QObject::disconnect(view);

    std::printf("  per progress notification (%d of them)\n", notifications);
    std::printf("    no listener          %.2f us\n", microsecondsEach(bareNs, notifications));
    std::printf("    screen reads jobs    %.2f us\n", microsecondsEach(jobsNs, notifications));
    std::printf("    view reads its row   %.2f us (%d roles)\n",
                microsecondsEach(modelNs, notifications), int(roles.size()));
    std::printf("  (checksum %lld)\n", static_cast<long long>(seen));
    std::fflush(stdout);

    pipeline->result.addResult(u"/out/clip.mkv"_s);
    pipeline->result.finish();
    controller.dispose();
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
    QCoreApplication app(argc, argv);
    const QString tools = home.filePath(u"tools"_s);
    measure("1000 jobs: the first runs, 999 queued", 0, tools);
    measure("1000 jobs: 999 completed, the last runs", jobCount - 1, tools);
    return 0;
}
