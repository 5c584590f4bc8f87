// From "Create clip" to the saved file, through the workspace's real QML in this process, on a
// cached source: the time the program adds beyond the work it cannot avoid (ffmpeg's encode of the
// range and the copy of the clip into the output folder), done bare with the same arguments in the
// same run, alternating. Prints the medians, the program's share of the wall time (goal: at most
// 2 %) and, steadier than wall times on a busy machine, this process's own processor time and the
// wait from the click to the encode's start; asserts nothing.
//
//   bench_create_clip [rounds]    (5 by default)
#include "app_main.h"
#include "bench_support.h"
#include "controllers/clip_controller.h"
#include "domain/clip_request.h"
#include "qml_test_helpers.h"
#include "screens/workspace/clip_workspace_view_model.h"
#include "services/pipeline/clip_encoder.h"
#include "services/pipeline/pipeline_state.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

// Processor time this process has used, its own threads only, in seconds.
double ownProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const QString videoId = u"abcdefghijk"_s;

// Runs the event loop until the controller's state changes (or 50 ms pass), without spinning.
void waitForChange(ClipController *controller) {
    QEventLoop loop;
    QObject::connect(controller, &ClipController::changed, &loop, &QEventLoop::quit);
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickItem *item(QQuickView &view, const QString &name) {
    return test::findItem(view.rootObject(), name);
}

// Types `text` into the field named `name` as a person would: click, select all, type.
void typeInto(QQuickView &view, const QString &name, const QString &text) {
    test::clickItem(&view, item(view, name));
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    test::typeText(&view, text);
}

} // namespace

int main(int argc, char **argv) {
    // Preferences and the source cache in a folder of their own, not the user's.
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.filePath(u"cache"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    QGuiApplication app(argc, argv);
    applyApplicationIdentity();
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    const QString tools = bench::makeToolsFolder(home.filePath(u"tools"_s));

    // The cached source: one combined 60-second 1280x720 file for the best quality, made once
    // and not timed.
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          u"/sources/"_s + videoId + u"-best"_s;
    QDir().mkpath(entry);
    const QString source = entry + u"/source.22.mp4"_s;
    std::printf("making the 60-second 720p source...\n");
    std::fflush(stdout);
    if (!bench::makeSixtySecondSource(ffmpeg, source))
        return 1;
    QFile(entry + u"/complete"_s).open(QIODevice::WriteOnly);

    const QString out = home.filePath(u"out"_s);
    const QString bareWork = home.filePath(u"bare"_s);
    QDir().mkpath(out);
    QDir().mkpath(bareWork);

    // The window: the application's root item over a controller that finds its tools above.
    QQuickView view;
    initializeEngine(*view.engine());
    ClipController::Services services;
    services.tools = BundledTools(tools);
    auto *controller = new ClipController(std::move(services), view.engine());
    view.setInitialProperties({{u"controller"_s, QVariant::fromValue(controller)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(rootItemUrl());
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "QML failed to load\n");
        return 1;
    }
    // Tall enough for the Create button to show without scrolling.
    view.resize(1200, 1400);
    view.show();
    view.requestActivate();
    if (!QTest::qWaitForWindowActive(&view))
        return 1;

    typeInto(view, u"urlField"_s, u"https://www.youtube.com/watch?v="_s + videoId);
    typeInto(view, u"startField"_s, u"15"_s);
    typeInto(view, u"endField"_s, u"45"_s);
    typeInto(view, u"outputFolderField"_s, out);
    // No subtitles: the cached source is all the clip needs.
    if (item(view, u"subtitlesSwitch"_s)->property("checked").toBool())
        test::clickItem(&view, item(view, u"subtitlesSwitch"_s));
    QQuickItem *create = item(view, u"createButton"_s);
    std::printf("form: %s from %s to %s into %s; Create at %.0f in a window %d high\n",
                qPrintable(item(view, u"urlField"_s)->property("text").toString()),
                qPrintable(item(view, u"startField"_s)->property("text").toString()),
                qPrintable(item(view, u"endField"_s)->property("text").toString()),
                qPrintable(item(view, u"outputFolderField"_s)->property("text").toString()),
                create->mapToScene({0, create->height()}).y(), view.height());
    std::fflush(stdout);

    // The bare work: the encode the pipeline runs, into a work folder, and the copy to the output.
    const auto request = std::make_shared<const ClipRequest>(
        videoId, u"https://www.youtube.com/watch?v="_s + videoId, out, 15, 45, false,
        SubtitleTrackList{}, VideoQuality::best);
    const SourceRecord record{source, source, 60.0};

    // What the window draws while a clip is made: the frames and the time spent on them.
    qint64 frames = 0;
    qint64 frameNs = 0;
    QElapsedTimer frameClock;
    QObject::connect(&view, &QQuickWindow::beforeSynchronizing, [&] { frameClock.start(); });
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        ++frames;
        if (frameClock.isValid())
            frameNs += frameClock.nsecsElapsed();
    });

    std::vector<double> bare;
    std::vector<double> whole;
    std::vector<double> shares;    // per round: the extra wall time as a share of the bare work
    std::vector<double> processor; // per round: this process's processor time
    std::vector<double> toEncode;  // per round: from the click to the encode's start
    for (int round = 0; round < rounds; ++round) {
        const QString encoded = bareWork + u"/clip.mkv"_s;
        QElapsedTimer clock;
        clock.start();
        if (!bench::runFfmpeg(ffmpeg, encodingArguments(*request, record, {}, encoded)) ||
            !QFile::copy(encoded, out + u"/bare.mkv"_s))
            return 1;
        bare.push_back(clock.nsecsElapsed() / 1e9);
        QFile::remove(encoded);
        QFile::remove(out + u"/bare.mkv"_s);

        const qsizetype jobsBefore = controller->jobs().size();
        frames = 0;
        frameNs = 0;
        const double processorBefore = ownProcessorSeconds();
        clock.restart();
        QTest::mouseClick(
            &view, Qt::LeftButton, {},
            create->mapToScene({create->width() / 2, create->height() / 2}).toPoint());
        const auto finished = [&] {
            const QList<ClipJobPtr> jobs = controller->jobs();
            return jobs.size() > jobsBefore && (jobs.last()->status == ClipJobStatus::completed ||
                                                jobs.last()->status == ClipJobStatus::failed);
        };
        // The click queues the job at once, or the form says why not.
        QDeadlineTimer queued(std::chrono::seconds(30));
        while (controller->jobs().size() == jobsBefore) {
            if (queued.hasExpired()) {
                const auto *form = view.rootObject()->findChild<ClipWorkspaceViewModel *>();
                std::fprintf(stderr, "no job queued; the form says: %s\n",
                             qPrintable(form->property("formError").toString()));
                return 1;
            }
            waitForChange(controller);
        }
        // When the job reached each status, for a look at where the time goes.
        QMap<ClipJobStatus, double> reached;
        while (!finished()) {
            const ClipJobStatus status = controller->jobs().last()->status;
            if (!reached.contains(status))
                reached.insert(status, clock.nsecsElapsed() / 1e9);
            waitForChange(controller);
        }
        whole.push_back(clock.nsecsElapsed() / 1e9);
        const ClipJobPtr job = controller->jobs().last();
        if (job->status != ClipJobStatus::completed) {
            std::fprintf(stderr, "the clip failed: %s\n",
                         qPrintable(job->error.value_or(QString())));
            return 1;
        }
        QFile::remove(*job->outputPath);
        shares.push_back(100 * (whole.back() - bare.back()) / bare.back());
        processor.push_back(ownProcessorSeconds() - processorBefore);
        toEncode.push_back(reached.value(ClipJobStatus::cutting, -1));
        std::printf("round %d: bare encode + copy %.2f s, Create clip to saved %.2f s (%+.2f %%); "
                    "click to encode %.2f s; this process's processor time %.2f s; %lld frames "
                    "drawn in %.2f s\n",
                    round + 1, bare.back(), whole.back(), shares.back(), toEncode.back(),
                    processor.back(), frames, frameNs / 1e9);
        std::fflush(stdout);
    }
    const double bareMedian = bench::median(bare);
    std::printf(
        "30-second clip from a cached 60-second 720p source through the window, %d rounds\n",
        rounds);
    std::printf("  bare encode + copy          median %.2f s\n", bareMedian);
    std::printf("  Create clip to saved        median %.2f s\n", bench::median(whole));
    std::printf("  extra wall time             median of the rounds %+.2f %% of the bare work "
                "(goal: at most 2 %%; the encode's own spread shows here too)\n",
                bench::median(shares));
    std::printf("  this process's processor    median %.2f s, %.2f %% of the bare work\n",
                bench::median(processor), 100 * bench::median(processor) / bareMedian);
    std::printf("  from the click to encoding  median %.3f s, %.2f %% of the bare work\n",
                bench::median(toEncode), 100 * bench::median(toEncode) / bareMedian);
    controller->dispose();
    return 0;
}
