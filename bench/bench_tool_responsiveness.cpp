// Whether the event loop stays responsive while a tool floods the runner with output: a 10 ms
// timer in the same process should never fire more than 16 ms late. Prints figures only.
#include "bench_support.h"
#include "services/tools/tool_process.h"
#include "test_support.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void measure(const char *label, const QString &script) {
    tessaro::ToolProcess runner;
    tessaro::bench::TimerLatenessProbe probe;
    qint64 lines = 0;
    probe.start();
    const auto outcome = tessaro::test::runTask(
        runner.run(u"/bin/sh"_s, {u"-c"_s, script}, [&lines](const QString &) { ++lines; }),
        600 * 1000);
    probe.stop();
    std::printf("%s\n", label);
    std::printf("  ran %.1f s, %lld lines, %lld ticks\n", probe.elapsedNs() / 1e9,
                static_cast<long long>(lines), static_cast<long long>(probe.ticks()));
    std::printf(
        "  worst timer lateness   %.2f ms (goal: at most 16 ms); ticks over 16 ms: %lld%s\n",
        probe.worstLatenessNs() / 1e6, static_cast<long long>(probe.ticksOverThreshold()),
        outcome.value ? "" : " (run failed)");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    measure("flood of 512 MiB in short lines", u"yes 'clip-progress: 42.5%' | head -c 536870912"_s);
    measure("flood of 512 MiB without a line break", u"head -c 536870912 /dev/zero | tr '\\0' x"_s);
    return 0;
}
