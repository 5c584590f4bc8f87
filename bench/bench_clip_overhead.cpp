// What the pipeline adds around ffmpeg: the whole run of a 30-second clip from a cached 60-second
// 720p source against the bare ffmpeg command with the same arguments, side by side. Prints
// figures only (goal: the run takes at most 1.05 times the bare command). Also times the check of
// the encoded clip (one ffprobe) on its own, as a share of the bare encode.
#include "bench_support.h"
#include "services/pipeline/clip_check.h"
#include "services/pipeline/clip_encoder.h"
#include "services/pipeline/clip_pipeline.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    const QString tools = tessaro::bench::makeToolsFolder(dir.filePath(u"tools"_s));

    // The cached source: one combined 60-second 1280x720 file, made once and not timed.
    const QString cache = dir.filePath(u"cache"_s);
    const QString entry = cache + u"/sources/abcdefghijk-p720"_s;
    QDir().mkpath(entry);
    const QString source = entry + u"/source.22.mp4"_s;
    std::printf("making the 60-second 720p source...\n");
    std::fflush(stdout);
    if (!tessaro::bench::makeSixtySecondSource(ffmpeg, source))
        return 1;
    QFile(entry + u"/complete"_s).open(QIODevice::WriteOnly);

    const QString out = dir.filePath(u"out"_s);
    QDir().mkpath(out);
    auto request = std::make_shared<const tessaro::ClipRequest>(
        u"abcdefghijk"_s, u"https://www.youtube.com/watch?v=abcdefghijk"_s, out, 15, 45, false,
        tessaro::SubtitleTrackList{}, tessaro::VideoQuality::p720);
    const tessaro::SourceRecord record{source, source, 60.0};

    std::vector<double> bare;
    std::vector<double> whole;
    std::vector<double> check;
    for (int round = 0; round < rounds; ++round) {
        const QString bareOut = dir.filePath(u"bare-%1.mkv"_s.arg(round));
        QElapsedTimer clock;
        clock.start();
        if (!tessaro::bench::runFfmpeg(ffmpeg,
                                       tessaro::encodingArguments(*request, record, {}, bareOut)))
            return 1;
        bare.push_back(clock.nsecsElapsed() / 1e9);
        QFile::remove(bareOut);

        tessaro::ClipPipeline pipeline(tessaro::BundledTools(tools), cache);
        clock.restart();
        tessaro::ClipPipeline::Observer observer;
        observer.warning = [](const QString &w) {
            std::fprintf(stderr, "warning: %s\n", qPrintable(w));
        };
        const auto outcome = tessaro::test::runTask(pipeline.run(request, observer), 3600 * 1000);
        whole.push_back(clock.nsecsElapsed() / 1e9);
        if (!outcome.value) {
            std::fprintf(stderr, "the run failed\n");
            return 1;
        }

        // The check by itself, on the clip the run just saved.
        auto state = std::make_shared<tessaro::PipelineState>(tessaro::BundledTools(tools), cache);
        auto run = std::make_shared<tessaro::ClipRun>();
        run->request = request;
        run->observer.warning = [](const QString &w) {
            std::fprintf(stderr, "check warning: %s\n", qPrintable(w));
        };
        clock.restart();
        const auto checked =
            tessaro::test::runTask(tessaro::checkClip(state, run, *outcome.value, {30, true, 0}));
        check.push_back(clock.nsecsElapsed() / 1e9);
        if (!checked.value) {
            std::fprintf(stderr, "the check failed\n");
            return 1;
        }
        QFile::remove(*outcome.value);
        std::printf(
            "round %d: bare ffmpeg %.2f s, whole run %.2f s, ratio %.3f, clip check %.3f s\n",
            round + 1, bare.back(), whole.back(), whole.back() / bare.back(), check.back());
        std::fflush(stdout);
    }
    std::printf("30-second clip from a cached 60-second 720p source, %d rounds\n", rounds);
    std::printf("  bare ffmpeg   median %.2f s\n", tessaro::bench::median(bare));
    std::printf("  whole run     median %.2f s\n", tessaro::bench::median(whole));
    std::printf("  ratio of medians %.3f (goal: at most 1.05)\n",
                tessaro::bench::median(whole) / tessaro::bench::median(bare));
    std::printf(
        "  clip check    median %.3f s, %.1f%% of the bare encode (part of the whole run)\n",
        tessaro::bench::median(check),
        100 * tessaro::bench::median(check) / tessaro::bench::median(bare));
    return 0;
}
