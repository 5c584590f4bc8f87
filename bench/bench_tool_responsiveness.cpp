// Whether the event loop stays responsive while a tool floods the runner with output: a 10 ms
// timer in the same process should never fire more than 16 ms late. Prints figures only.
#include "services/tool_process.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void measure(const char *label, const QString &script) {
    tessaro::ToolProcess runner;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    qint64 ticks = 0;
    qint64 late = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 lateness = now - last - 10'000'000;
        worst = std::max(worst, lateness);
        late += lateness > 16'000'000 ? 1 : 0;
        ++ticks;
        last = now;
    });
    qint64 lines = 0;
    clock.start();
    tick.start();
    const auto outcome = tessaro::test::runTask(
        runner.run(u"/bin/sh"_s, {u"-c"_s, script}, [&lines](const QString &) { ++lines; }),
        600 * 1000);
    tick.stop();
    std::printf("%s\n", label);
    std::printf("  ran %.1f s, %lld lines, %lld ticks\n", clock.elapsed() / 1000.0,
                static_cast<long long>(lines), static_cast<long long>(ticks));
    std::printf(
        "  worst timer lateness   %.2f ms (goal: at most 16 ms); ticks over 16 ms: %lld%s\n",
        worst / 1e6, static_cast<long long>(late), outcome.value ? "" : " (run failed)");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    measure("flood of 512 MiB in short lines", u"yes 'clip-progress: 42.5%' | head -c 536870912"_s);
    measure("flood of 512 MiB without a line break", u"head -c 536870912 /dev/zero | tr '\\0' x"_s);
    return 0;
}
