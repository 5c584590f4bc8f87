// Measuring aids shared by the benchmarks: memory readings of this process, the lateness of a
// timer beside the work under test, and large files to work on. Linux only, as /proc is.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class QObject;
class QSignalSpy;

namespace tessaro::bench {

// Current resident set size (VmRSS) in KiB, or -1 when /proc cannot be read.
qint64 residentKib();

// Highest resident set size so far (VmHWM) in KiB, or -1 when /proc cannot be read.
qint64 peakResidentKib();

// Starts a fresh peak: the kernel lowers VmHWM to the current RSS, so that the next
// peakResidentKib() shows only what the work after this call needed.
void resetPeakResident();

// Writes `size` bytes of a non-zero pattern, so that the file is not sparse and copying it costs
// real reads and writes. False when the file cannot be opened or flushed.
bool writeLargeFile(const QString &path, qint64 size);

// A precise 10 ms timer in this thread's event loop that records how late each tick arrives:
// whatever keeps the loop busy for longer than a frame shows up as lateness.
class TimerLatenessProbe {
public:
    static constexpr qint64 intervalNs = 10'000'000;
    // A tick this late means a frame was missed.
    static constexpr qint64 lateThresholdNs = 16'000'000;

    TimerLatenessProbe();
    TimerLatenessProbe(const TimerLatenessProbe &) = delete;
    TimerLatenessProbe &operator=(const TimerLatenessProbe &) = delete;

    void start();
    void stop();

    qint64 elapsedNs() const { return m_clock.nsecsElapsed(); }
    qint64 ticks() const { return m_ticks; }
    qint64 worstLatenessNs() const { return m_worstLatenessNs; }
    qint64 ticksOverThreshold() const { return m_lateTicks; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTickNs = 0;
    qint64 m_worstLatenessNs = 0;
    qint64 m_ticks = 0;
    qint64 m_lateTicks = 0;
};

// The middle value (the upper one of an even count).
double median(std::vector<double> values);

// Makes `folder` a tools folder holding the system's ffmpeg and ffprobe (as links, under the names
// the program looks for) and yields it.
QString makeToolsFolder(const QString &folder);

// Runs ffmpeg with `arguments` to its end; false, with ffmpeg's errors printed, when it fails.
bool runFfmpeg(const QString &ffmpeg, const QStringList &arguments);

// Writes the cached source the clip benchmarks cut from: one combined 60-second 1280x720 file
// (H.264 test pattern, AAC tone) at `path`. False when ffmpeg fails.
bool makeSixtySecondSource(const QString &ffmpeg, const QString &path);

// Counts the signals some objects emit while it watches, by class and signal, with the number of
// properties each signal notifies: a signal that notifies twenty properties makes every binding on
// any of them run again.
class SignalTally {
public:
    SignalTally();
    ~SignalTally();
    SignalTally(const SignalTally &) = delete;
    SignalTally &operator=(const SignalTally &) = delete;

    // Every signal of `object` but destroyed and objectNameChanged.
    void watch(const QObject *object);
    // One line per signal that fired: its emissions per tick and the properties it notifies; then
    // the totals per tick.
    void print(qint64 ticks) const;

private:
    struct Watched;
    std::vector<Watched> m_watched;
};

} // namespace tessaro::bench
