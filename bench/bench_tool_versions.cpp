// What reading the tools' versions costs: the four version reads of the about dialog's tools
// section and of tessaro-clip --tools, and the yt-dlp reading behind the old-yt-dlp hint, first
// and remembered. Also how late a 10 ms timer beside the reads fires, to show that the event loop
// stays free. Uses Debian's ffmpeg and ffprobe and a shell stand-in for yt-dlp and deno.
#include "bench_support.h"
#include "services/tools/tool_inventory.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool install(const QString &path, const QByteArray &script) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0)
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

double medianMs(QList<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    return ns.isEmpty() ? 0 : ns.at(ns.size() / 2) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const QString tools = root.filePath(u"tools"_s);
    if (!root.isValid() || !QDir().mkpath(tools) ||
        !QFile::link(u"/usr/bin/ffmpeg"_s, tools + u"/ffmpeg.exe"_s) ||
        !QFile::link(u"/usr/bin/ffprobe"_s, tools + u"/ffprobe.exe"_s) ||
        !install(tools + u"/yt-dlp.exe"_s, "#!/bin/sh\necho 2025.11.12\n") ||
        !install(tools + u"/deno.exe"_s, "#!/bin/sh\necho 'deno 2.1.4 (stable)'\n")) {
        std::fprintf(stderr, "cannot set up the tools folder\n");
        return 1;
    }
    const tessaro::BundledTools bundled(tools);

    constexpr int rounds = 9;
    QList<qint64> all;
    QList<qint64> first;
    QList<qint64> remembered;
    tessaro::bench::TimerLatenessProbe probe;
    probe.start();
    for (int round = 0; round < rounds; ++round) {
        tessaro::ToolInventory inventory(bundled);
        QElapsedTimer clock;
        clock.start();
        const auto statuses = tessaro::test::runTask(inventory.checkAll());
        all.append(clock.nsecsElapsed());
        if (!statuses.value || statuses.value->size() != 4) {
            std::fprintf(stderr, "a reading failed\n");
            return 1;
        }
        clock.restart();
        (void)tessaro::test::runTask(inventory.ytDlp());
        first.append(clock.nsecsElapsed());
        clock.restart();
        (void)tessaro::test::runTask(inventory.ytDlp());
        remembered.append(clock.nsecsElapsed());
    }
    probe.stop();

    std::printf("tool versions, median of %d rounds\n", rounds);
    std::printf("  all four tools (yt-dlp, ffmpeg, ffprobe, deno)  %8.2f ms\n", medianMs(all));
    std::printf("  yt-dlp for the hint, first reading              %8.2f ms\n", medianMs(first));
    std::printf("  yt-dlp for the hint, file unchanged             %8.3f ms\n",
                medianMs(remembered));
    std::printf("  worst timer lateness   %.2f ms (goal: at most 16 ms); ticks over 16 ms: %lld\n",
                probe.worstLatenessNs() / 1e6, static_cast<long long>(probe.ticksOverThreshold()));
    return 0;
}
