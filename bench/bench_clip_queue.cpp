// The queue panel with 1,000 jobs in the real QML: the running job's progress changes 50 times a
// second for 10 seconds while the list scrolls from end to end. First prints the signals one
// progress change sends from the controller and everything it owns; then the frame times (from the
// start of a frame's animation step to its swap, the GUI thread's share of a frame with the basic
// render loop), the lateness of a 10 ms timer beside it, the cards built, and the memory used.
#include "app_main.h"
#include "bench_support.h"
#include "controller_fakes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

constexpr int jobCount = 1000;
constexpr int runMs = 10000;

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

// The signals the controller, its parts and its models send for one progress change of the
// running job, before any view listens.
void printSignalsPerProgressTick(test::ControllerHarness &harness) {
    constexpr int ticks = 200;
    bench::SignalTally tally;
    tally.watch(harness.controller.get());
    for (const QObject *owned : harness.controller->findChildren<QObject *>())
        tally.watch(owned);
    for (int tick = 1; tick <= ticks; ++tick) {
        harness.pipeline->runs[0].onProgress(tick % 2 == 0, (tick % 500) / 500.0);
        QCoreApplication::processEvents();
    }
    std::printf("signals per progress change (%d changes):\n", ticks);
    tally.print(ticks);
}

} // namespace

int main(int argc, char **argv) {
    // One thread renders and runs the GUI, so a frame's time holds all of the work it needed.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    const qint64 startKib = bench::residentKib();
    test::ControllerHarness harness;
    ClipController &controller = *harness.controller;
    for (int i = 0; i < jobCount; ++i)
        controller.add(test::makeRequest(u"video%1"_s.arg(i, 4, 10, QChar(u'0')), i, i + 90));
    while (!harness.pipeline || harness.pipeline->runs.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 jobsKib = bench::residentKib();
    printSignalsPerProgressTick(harness);

    QQuickView view;
    initializeEngine(*view.engine());
    view.setInitialProperties({{u"jobQueue"_s, QVariant::fromValue(controller.queue())}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QElapsedTimer loadClock;
    loadClock.start();
    view.setSource(QUrl(u"qrc:/Tessaro/screens/workspace/queue/ClipQueue.qml"_s));
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "QML failed to load\n");
        return 1;
    }
    view.resize(520, 900);
    view.rootObject()->setProperty("listHeightLimit", 800);
    view.show();
    QSignalSpy firstFrame(&view, &QQuickWindow::frameSwapped);
    firstFrame.wait(20000);
    const qint64 loadNs = loadClock.nsecsElapsed();
    const qint64 shownKib = bench::residentKib();
    bench::resetPeakResident();

    auto *list = view.rootObject()->findChild<QQuickItem *>(u"jobList"_s);
    if (!list) {
        std::fprintf(stderr, "no job list\n");
        return 1;
    }

    QList<qint64> frameNs;
    QElapsedTimer frameClock;
    QObject::connect(&view, &QQuickWindow::afterAnimating, [&] { frameClock.start(); });
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        if (frameClock.isValid())
            frameNs << frameClock.nsecsElapsed();
    });

    int maxCardsAlive = 0;
    auto countCards = [&] {
        int alive = 0;
        for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems())
            alive += child->objectName().startsWith(u"jobCard-"_s) ? 1 : 0;
        maxCardsAlive = std::max(maxCardsAlive, alive);
    };

    bench::TimerLatenessProbe probe;
    probe.start();

    QTimer progressTimer;
    progressTimer.setTimerType(Qt::PreciseTimer);
    int progressTicks = 0;
    QObject::connect(&progressTimer, &QTimer::timeout, [&] {
        ++progressTicks;
        harness.pipeline->runs[0].onProgress(progressTicks % 2 == 0, (progressTicks % 500) / 500.0);
    });
    progressTimer.start(20);

    // Scroll at 4,000 pixels a second, turning at either end.
    QTimer scrollTimer;
    scrollTimer.setTimerType(Qt::PreciseTimer);
    double direction = 1;
    QObject::connect(&scrollTimer, &QTimer::timeout, [&] {
        const double top = list->property("originY").toDouble();
        const double end = top + list->property("contentHeight").toDouble() - list->height();
        double y = list->property("contentY").toDouble() + direction * 64;
        if (y >= end || y <= top) {
            y = std::clamp(y, top, end);
            direction = -direction;
        }
        list->setProperty("contentY", y);
        countCards();
    });
    scrollTimer.start(16);

    QTimer::singleShot(runMs, &app, &QCoreApplication::quit);
    app.exec();
    probe.stop();

    std::sort(frameNs.begin(), frameNs.end());
    const qint64 worst = frameNs.isEmpty() ? 0 : frameNs.last();
    const qint64 p99 = frameNs.isEmpty() ? 0 : frameNs.at(qsizetype(frameNs.size() * 0.99));
    const qint64 median = frameNs.isEmpty() ? 0 : frameNs.at(frameNs.size() / 2);
    const qsizetype over16 =
        std::count_if(frameNs.begin(), frameNs.end(), [](qint64 n) { return n > 16'000'000; });

    std::printf("platform %s, %d jobs, %d progress changes, scroll 4000 px/s for %d s\n",
                qPrintable(QGuiApplication::platformName()), jobCount, progressTicks, runMs / 1000);
    std::printf("first frame after load: %.1f ms\n", ms(loadNs));
    std::printf("frames: %lld, median %.2f ms, p99 %.2f ms, worst %.2f ms, over 16 ms: %lld\n",
                qint64(frameNs.size()), ms(median), ms(p99), ms(worst), qint64(over16));
    std::printf("10 ms timer: %lld ticks, worst lateness %.2f ms, late over 16 ms: %lld\n",
                probe.ticks(), ms(probe.worstLatenessNs()), probe.ticksOverThreshold());
    std::printf("cards alive at most: %d of %d\n", maxCardsAlive, jobCount);
    std::printf("memory: %lld KiB at start, +%lld KiB for the jobs, +%lld KiB for the view, "
                "peak while scrolling %lld KiB\n",
                startKib, jobsKib - startKib, shownKib - jobsKib, bench::peakResidentKib());
    return 0;
}
