// From the last change of Start to its picture on the form: the frame previews over a 60-second
// 720p source, once from the cached file and once through a loopback HTTP server (as a stream
// address from yt-dlp -g would be read), with the 300 ms pause after the last change included
// and shown apart. A 10 ms timer runs beside it all: the event loop must never be more than
// 16 ms late while pictures are made. Prints figures only.
#include "bench_support.h"
#include "controllers/frame_previews.h"
#include "controllers/tool_updates.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

// The cached file, or nothing cached and the stream at `streamAddress`.
class BenchGrabber : public FrameGrabber {
public:
    BenchGrabber(BundledTools tools, QString cached, QString stream)
        : FrameGrabber(std::move(tools), nullptr), m_cached(std::move(cached)),
          m_stream(std::move(stream)) {}
    QCoro::Task<std::optional<LocalSource>> cachedSource(QString) override {
        if (m_cached.isEmpty())
            co_return std::nullopt;
        co_return LocalSource{m_cached, nullptr};
    }
    QCoro::Task<QString> streamUrl(QString) override { co_return m_stream; }

private:
    QString m_cached;
    QString m_stream;
};

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

void measure(const char *label, const BundledTools &tools, const QString &cached,
             const QString &stream) {
    ToolUpdates updates(std::make_shared<YtDlp>(tools), {}, [] { return false; });
    FramePreviews previews([&] { return std::make_shared<BenchGrabber>(tools, cached, stream); },
                           &updates);
    const QString link = u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s;
    bench::TimerLatenessProbe probe;
    probe.start();
    std::vector<double> total;
    std::vector<double> afterPause;
    int failures = 0;
    // Times spread over the video, each picture waited for before the next change.
    for (int i = 0; i < 20; ++i) {
        const qint64 seconds = 3 + (i * 37) % 55;
        QElapsedTimer clock;
        clock.start();
        FramePicture *picture = previews.start();
        // A loop that only waits: qWaitFor sleeps between its looks, which the timer would count.
        QEventLoop loop;
        const QMetaObject::Connection done =
            QObject::connect(picture, &FramePicture::changed, &loop, [picture, &loop] {
                if (!picture->isBusy())
                    loop.quit();
            });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        previews.show(FramePreviews::Side::start, link, seconds);
        loop.exec();
        QObject::disconnect(done);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (picture->source().isEmpty()) {
            ++failures;
            std::printf("  failed at %lld s: %s\n", static_cast<long long>(seconds),
                        qPrintable(picture->failure()));
            continue;
        }
        total.push_back(ms);
        afterPause.push_back(ms - 300);
    }
    probe.stop();
    std::printf("%s (%zu pictures, %d failed)\n", label, total.size(), failures);
    if (!total.empty()) {
        std::printf("  last change to picture  median %.0f ms, p95 %.0f ms\n", bench::median(total),
                    percentile(total, 0.95));
        std::printf("  after the 300 ms pause  median %.0f ms, p95 %.0f ms\n",
                    bench::median(afterPause), percentile(afterPause, 0.95));
    }
    std::printf("  worst timer lateness    %.2f ms (goal: at most 16 ms); ticks over 16 ms: %lld\n",
                probe.worstLatenessNs() / 1e6, static_cast<long long>(probe.ticksOverThreshold()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + u"/bench-files-XXXXXX"_s);
    const QString tools = bench::makeToolsFolder(dir.filePath(u"tools"_s));
    const QString ffmpeg = QDir(tools).filePath(u"ffmpeg.exe"_s);
    const QString source = dir.filePath(u"source.mp4"_s);
    if (!bench::makeSixtySecondSource(ffmpeg, source))
        return 1;
    std::printf("source: 60 s of 1280x720 H.264, %lld KiB\n",
                static_cast<long long>(QFileInfo(source).size() / 1024));

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(
        u"python3"_s,
        {QStringLiteral(TESSARO_SOURCE_DIR) + u"/tests/support/release-server.py"_s, dir.path()});
    if (!server.waitForReadyRead(10000))
        return 1;
    const QString stream =
        u"http://127.0.0.1:%1/source.mp4"_s.arg(server.readLine().trimmed().toInt());

    {
        // The machine's own share: the same timer with nothing else to do, for comparison.
        bench::TimerLatenessProbe idle;
        idle.start();
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        idle.stop();
        std::printf("idle, for comparison\n  worst timer lateness    %.2f ms; ticks over 16 ms: "
                    "%lld\n",
                    idle.worstLatenessNs() / 1e6,
                    static_cast<long long>(idle.ticksOverThreshold()));
    }
    measure("cached source", BundledTools(tools), source, {});
    measure("through the loopback server", BundledTools(tools), {}, stream);
    server.closeWriteChannel();
    server.waitForFinished();
    return 0;
}
