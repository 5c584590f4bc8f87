// Whether the event loop stays responsive while the pipeline moves large files: copying a 1 GiB
// clip out and storing a 2 GiB source into the cache, each with a 10 ms timer running beside it
// (goal: never more than 16 ms late), with the copy throughput beside `cp` of the same file and
// the peak memory before and after. Prints figures only.
#include "bench_support.h"
#include "services/pipeline/clip_encoder.h"
#include "services/pipeline/pipeline_state.h"
#include "services/pipeline/source_cache.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QCoroProcess>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MiB = 1024 * 1024;

// Runs `task` with a 10 ms timer beside it and prints the timer's worst lateness and throughput.
template <typename Task> void measure(const char *label, qint64 bytes, Task task) {
    tessaro::bench::TimerLatenessProbe probe;
    probe.start();
    const auto outcome = tessaro::test::runTask(task(), 3600 * 1000);
    probe.stop();
    const double seconds = probe.elapsedNs() / 1e9;
    std::printf("%s\n", label);
    std::printf("  %.2f s, %.0f MiB/s, %lld ticks%s\n", seconds,
                bytes > 0 ? bytes / double(MiB) / seconds : 0.0,
                static_cast<long long>(probe.ticks()), outcome.value ? "" : " (failed)");
    std::printf("  worst timer lateness   %.2f ms (goal: at most 16 ms); ticks over 16 ms: %lld\n",
                probe.worstLatenessNs() / 1e6, static_cast<long long>(probe.ticksOverThreshold()));
    std::fflush(stdout);
}

// `cp` in a child process, with the same timer running here: what the machine's I/O alone does
// to this process's timer.
void measureCp(const QString &from, const QString &to, qint64 bytes) {
    measure("  cp of the same file, in a child process", bytes, [from, to]() -> QCoro::Task<bool> {
        QProcess cp;
        cp.start(u"cp"_s, {from, to});
        co_await qCoro(cp).waitForFinished(-1);
        co_return cp.exitCode() == 0;
    });
    QFile::remove(to);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + u"/bench-files-XXXXXX"_s);
    if (!dir.isValid())
        return 1;
    const qint64 clipSize = 1024 * MiB;
    const qint64 sourceSize = 2048 * MiB;
    const QString clip = dir.filePath(u"clip.mkv"_s);
    const QString source = dir.filePath(u"source.137.mp4"_s);
    std::printf("writing 3 GiB of test files in %s...\n", qPrintable(dir.path()));
    std::fflush(stdout);
    if (!tessaro::bench::writeLargeFile(clip, clipSize) ||
        !tessaro::bench::writeLargeFile(source, sourceSize))
        return 1;
    // Each measurement starts with nothing left to write back from the one before.
    const auto settle = [] { QProcess::execute(u"sync"_s, {}); };
    settle();
    std::printf("peak memory before: %lld KiB\n",
                static_cast<long long>(tessaro::bench::peakResidentKib()));

    // The same timer with nothing else to do shows what the machine itself adds.
    measure("idle baseline (3 s of waiting)", 0, [] {
        return [](int ms) -> QCoro::Task<bool> {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(ms);
            co_await qCoro(timer).waitForTimeout();
            co_return true;
        }(3000);
    });

    auto state = std::make_shared<tessaro::PipelineState>(tessaro::BundledTools(u"/none"_s),
                                                          dir.filePath(u"cache"_s));
    auto run = std::make_shared<tessaro::ClipRun>();
    run->request = std::make_shared<const tessaro::ClipRequest>(
        u"abcdefghijk"_s, u"https://www.youtube.com/watch?v=abcdefghijk"_s, dir.path(), 0, 60,
        false, tessaro::SubtitleTrackList{}, tessaro::VideoQuality::best);
    run->workFolder = dir.filePath(u"yt-clip-bench"_s);
    measure("delivering a 1 GiB clip (deliverClip: copy, flush to disk, rename)", clipSize,
            [&] { return tessaro::deliverClip(state, run, clip); });
    settle();
    measureCp(clip, dir.filePath(u"cp-clip.mkv"_s), clipSize);
    QFile::remove(dir.filePath(u"abcdefghijk_0-60.mkv"_s));
    settle();

    measure("storing a 2 GiB source into the cache (SourceCache::store)", sourceSize,
            [&] { return state->cache.store(u"abcdefghijk"_s, u"p720"_s, QStringList{source}); });
    settle();
    measureCp(source, dir.filePath(u"cp-source.mp4"_s), sourceSize);
    std::printf("peak memory after: %lld KiB\n",
                static_cast<long long>(tessaro::bench::peakResidentKib()));
    return 0;
}
