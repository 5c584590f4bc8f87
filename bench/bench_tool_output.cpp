// How much memory and time the tool runner spends on a child that prints a lot: 1 GiB in lines
// and 1 GiB without a single line break, beside `cat` reading the same bytes into /dev/null.
// Prints figures only.
#include "bench_support.h"
#include "services/tools/tool_process.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 gib = 1024LL * 1024 * 1024;

double mibPerSecond(qint64 bytes, qint64 ms) {
    return ms > 0 ? bytes / 1048576.0 / (ms / 1000.0) : 0;
}

void measure(const char *label, const QString &generator) {
    // The same bytes into /dev/null through cat, as the floor of what a pipe reader can do.
    QElapsedTimer clock;
    clock.start();
    QProcess::execute(u"/bin/sh"_s, {u"-c"_s, generator + u" | cat > /dev/null"_s});
    const qint64 catMs = clock.elapsed();

    tessaro::ToolProcess runner;
    qint64 lines = 0;
    const qint64 baseline = tessaro::bench::residentKib();
    tessaro::bench::resetPeakResident();
    clock.restart();
    const auto outcome = tessaro::test::runTask(
        runner.run(u"/bin/sh"_s, {u"-c"_s, generator}, [&lines](const QString &) { ++lines; }),
        3600 * 1000);
    const qint64 runnerMs = clock.elapsed();
    const qint64 peak = tessaro::bench::peakResidentKib();

    std::printf("%s\n", label);
    if (!outcome.value) {
        std::printf("  the run did not finish\n");
        return;
    }
    std::printf("  lines delivered        %lld (captured tail %lld units)\n",
                static_cast<long long>(lines),
                static_cast<long long>(outcome.value->stdoutText.size()));
    std::printf("  peak RSS growth        %.2f MiB (goal: under 8 MiB)\n",
                (peak - baseline) / 1024.0);
    std::printf("  runner throughput      %.0f MiB/s (%.1f s)\n", mibPerSecond(gib, runnerMs),
                runnerMs / 1000.0);
    std::printf("  cat > /dev/null        %.0f MiB/s (%.1f s)\n", mibPerSecond(gib, catMs),
                catMs / 1000.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QString size = QString::number(gib);
    measure("1 GiB in lines of 64 characters",
            u"yes 'clip-progress: 42.5% of the download, some more text to fill!' | head -c "_s +
                size);
    measure("1 GiB without a line break", u"head -c "_s + size + u" /dev/zero | tr '\\0' x"_s);
    return 0;
}
