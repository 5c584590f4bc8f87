// How much memory and time the tool runner spends on a child that prints a lot: 1 GiB in lines
// and 1 GiB without a single line break, beside `cat` reading the same bytes into /dev/null.
// Prints figures only.
#include "services/tool_process.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 gib = 1024LL * 1024 * 1024;

qint64 statusKib(const QByteArray &field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a fresh peak: the kernel resets VmHWM to the current RSS.
void resetPeak() {
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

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
    const qint64 baseline = statusKib("VmRSS");
    resetPeak();
    clock.restart();
    const auto outcome = tessaro::test::runTask(
        runner.run(u"/bin/sh"_s, {u"-c"_s, generator}, [&lines](const QString &) { ++lines; }),
        3600 * 1000);
    const qint64 runnerMs = clock.elapsed();
    const qint64 peak = statusKib("VmHWM");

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
