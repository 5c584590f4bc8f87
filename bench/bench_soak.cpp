// 200 clips in a row through the controller and the real pipeline, each a 1-second range of a
// cached 60-second source, every finished job removed and its clip deleted as a user would.
// Prints this process's resident memory, its open file descriptors and the entries of the temp
// folder at the start, after the first clip, after 100 and after 200: all three should stay flat.
// Asserts nothing.
//
//   bench_soak [clips]    (200 by default)
#include "app_main.h"
#include "bench_support.h"
#include "controllers/clip_controller.h"
#include "domain/clip_request.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

const QString videoId = u"abcdefghijk"_s;

qsizetype entriesOf(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size();
}

void print(const char *when, const QString &temp) {
    std::printf("%-22s resident %6lld KiB, open descriptors %3lld, temp folder entries %lld\n",
                when, bench::residentKib(), qint64(entriesOf(u"/proc/self/fd"_s)),
                qint64(entriesOf(temp)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    // Preferences, the source cache and the temp folder of this run alone.
    QTemporaryDir home;
    const QString temp = home.filePath(u"tmp"_s);
    QDir().mkpath(temp);
    qputenv("XDG_CACHE_HOME", home.filePath(u"cache"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("TMPDIR", temp.toUtf8());
    QGuiApplication app(argc, argv);
    applyApplicationIdentity();
    const int clips = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    const QString tools = bench::makeToolsFolder(home.filePath(u"tools"_s));
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          u"/sources/"_s + videoId + u"-best"_s;
    QDir().mkpath(entry);
    std::printf("making the 60-second 720p source...\n");
    std::fflush(stdout);
    if (!bench::makeSixtySecondSource(ffmpeg, entry + u"/source.22.mp4"_s))
        return 1;
    QFile(entry + u"/complete"_s).open(QIODevice::WriteOnly);
    const QString out = home.filePath(u"out"_s);
    QDir().mkpath(out);

    ClipController::Services services;
    services.tools = BundledTools(tools);
    ClipController controller(std::move(services));
    print("at the start", temp);
    for (int i = 0; i < clips; ++i) {
        const qint64 start = i % 59;
        controller.add(std::make_shared<const ClipRequest>(
            videoId, u"https://www.youtube.com/watch?v="_s + videoId, out, start, start + 1, false,
            SubtitleTrackList{}, VideoQuality::best));
        const ClipJobPtr job = controller.jobs().last();
        while (job->status != ClipJobStatus::completed && job->status != ClipJobStatus::failed) {
            QEventLoop loop;
            QObject::connect(&controller, &ClipController::changed, &loop, &QEventLoop::quit);
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (job->status == ClipJobStatus::failed) {
            std::fprintf(stderr, "clip %d failed: %s\n", i + 1,
                         qPrintable(job->error.value_or(QString())));
            return 1;
        }
        QFile::remove(*job->outputPath);
        controller.remove(job);
        if (i == 0)
            print("after the first clip", temp);
        if (i + 1 == clips / 2 || i + 1 == clips)
            print(qPrintable(u"after %1 clips"_s.arg(i + 1)), temp);
    }
    controller.dispose();
    return 0;
}
