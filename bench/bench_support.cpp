/*
 * Reads the memory figures of this process from /proc, times the ticks of an event-loop timer,
 * prepares ffmpeg and test files, and counts signal emissions. For memory growth, a caller resets
 * the peak, takes the resident size, does the work and then reads the peak. The timer probe and
 * the signal tally gather their data while the caller's event loop or objects run, and are read
 * afterwards.
 */
#include "bench_support.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace tessaro::bench {

namespace {

// A "Field:   1234 kB" line of /proc/self/status.
qint64 statusKib(const QByteArray &field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole field name match. For "VmRSS:   1234 kB" the rest is trimmed to
    // "1234 kB" and its first word gives 1234.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

qint64 residentKib() {
    return statusKib("VmRSS");
}

qint64 peakResidentKib() {
    return statusKib("VmHWM");
}

void resetPeakResident() {
    QFile clear(u"/proc/self/clear_refs"_s);
    // When the file cannot be opened the old peak stays, without notice. Otherwise the byte
    // reaches the kernel at the latest when `clear` is destroyed, before the caller goes on.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool writeLargeFile(const QString &path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(4 * 1024 * 1024, Qt::Uninitialized);
    // The product alone repeats every 256 bytes; the shifted part changes every 512 bytes and
    // varies it.
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) ^ (i >> 9));
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
    return file.flush();
}

TimerLatenessProbe::TimerLatenessProbe() {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalNs / 1'000'000);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        // Lateness is counted from the previous tick, not from a fixed schedule, so one delay is
        // not charged to later ticks. A gap of 30 ms is 20 ms late and passes the 16 ms threshold;
        // an early tick is negative and leaves the worst value alone.
        const qint64 lateness = now - m_lastTickNs - intervalNs;
        m_worstLatenessNs = std::max(m_worstLatenessNs, lateness);
        m_lateTicks += lateness > lateThresholdNs ? 1 : 0;
        ++m_ticks;
        m_lastTickNs = now;
    });
}

// Meant for one start per probe: the clock restarts at zero, but the last tick and the counters
// are not reset.
void TimerLatenessProbe::start() {
    m_clock.start();
    m_timer.start();
}

void TimerLatenessProbe::stop() {
    m_timer.stop();
}

// Needs at least one value. It sorts its own copy, so the caller's order is kept.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString makeToolsFolder(const QString &folder) {
    QDir().mkpath(folder);
    for (const QString &tool : {u"ffmpeg"_s, u"ffprobe"_s})
        QFile::link(QStandardPaths::findExecutable(tool), folder + u'/' + tool + u".exe"_s);
    return folder;
}

bool runFfmpeg(const QString &ffmpeg, const QStringList &arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(ffmpeg, arguments);
    // Ends ffmpeg's standard input, so that it cannot wait there for an answer.
    process.closeWriteChannel();
    // Waits without a time limit; this also fails when the program could not be started, and the
    // printed error text is then empty.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// `path` should not exist yet: without -y and with its input closed, ffmpeg refuses to overwrite.
bool makeSixtySecondSource(const QString &ffmpeg, const QString &path) {
    return runFfmpeg(ffmpeg, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                              u"testsrc2=size=1280x720:rate=30:duration=60"_s, u"-f"_s, u"lavfi"_s,
                              u"-i"_s, u"sine=frequency=440:sample_rate=48000:duration=60"_s,
                              u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-pix_fmt"_s,
                              u"yuv420p"_s, u"-c:a"_s, u"aac"_s, path});
}

struct SignalTally::Watched {
    QString name;
    int properties = 0;
    std::unique_ptr<QSignalSpy> spy;
};

// Defaulted here, where Watched and QSignalSpy are complete types, as destroying the vector
// requires.
SignalTally::SignalTally() = default;
SignalTally::~SignalTally() = default;

void SignalTally::watch(const QObject *object) {
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // A signal with default arguments has a clone per shorter form; they fire together.
        if (method.methodType() != QMetaMethod::Signal ||
            (method.attributes() & QMetaMethod::Cloned) || method.name() == "destroyed" ||
            method.name() == "objectNameChanged")
            continue;
        int properties = 0;
        // Both indices count inherited members, so they compare directly; a property without a
        // notify signal has -1 and never matches.
        for (int p = 0; p < meta->propertyCount(); ++p)
            properties += meta->property(p).notifySignalIndex() == i ? 1 : 0;
        m_watched.push_back(
            {QString::fromLatin1(meta->className()) + u"::"_s + QString::fromLatin1(method.name()),
             properties, std::make_unique<QSignalSpy>(object, method)});
    }
}

// `ticks` must not be zero. 30 emissions over 60 ticks print as 0.50, and with 20 properties
// notified they add 10 to the second total.
void SignalTally::print(qint64 ticks) const {
    double signals = 0;
    double notified = 0;
    for (const Watched &watched : m_watched) {
        if (watched.spy->isEmpty())
            continue;
        const double perTick = double(watched.spy->size()) / double(ticks);
        std::printf("  %-55s %6.2f a tick, notifies %d properties\n", qPrintable(watched.name),
                    perTick, watched.properties);
        signals += perTick;
        notified += perTick * watched.properties;
    }
    std::printf("  in all: %.2f signals and %.2f property notifications a tick\n", signals,
                notified);
}

} // namespace tessaro::bench
