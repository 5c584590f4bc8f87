#include "services/ytdlp/subtitle_catalog.h"

#include "domain/clip_request.h"
#include "services/pipeline/work_folders.h"
#include "services/system/file_work.h"
#include "services/tools/tool_process.h"
#include "services/ytdlp/subtitle_metadata.h"
#include "services/ytdlp/yt_dlp.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

#include <exception>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

struct SubtitleCatalogTexts {
    Q_DECLARE_TR_FUNCTIONS(SubtitleCatalog)
};

QString loadFailedLabel() {
    return SubtitleCatalogTexts::tr("Unable to load subtitle choices. Retry this video.");
}

// The form puts "Could not load the video's details. " in front.
QString detailsFailedLabel() {
    return SubtitleCatalogTexts::tr("yt-dlp failed");
}

QString loadingStopped() {
    return SubtitleCatalogTexts::tr("Subtitle loading was stopped.");
}

// yt-dlp reads "%" in an output template as the start of a field, so the folder's own "%" signs
// are doubled; the file name keeps its field.
QString outputTemplate(const QString &folder) {
    QString escaped = folder;
    escaped.replace(u'%', u"%%"_s);
    return QDir::toNativeSeparators(escaped + u"/metadata.%(ext)s"_s);
}

} // namespace

struct SubtitleCatalog::Private {
    std::shared_ptr<YtDlp> ytDlp;
    // Insertion-ordered: one runner per load in progress.
    QList<std::shared_ptr<ToolProcess>> activeProcesses;
    bool disposed = false;
    std::chrono::milliseconds timeLimit = 120s;

    void ensureActive() const {
        if (disposed)
            throw StoppedFailure(loadingStopped());
    }

    // Holds the state by a shared pointer, never the catalog itself: the catalog may be destroyed
    // while a load waits, and the load must still clean up its runner and folder.
    // One metadata call; `failedLabel` names what its failure costs the caller.
    static QCoro::Task<VideoMetadata> load(std::shared_ptr<Private> self, QString url,
                                           QString failedLabel);
};

QCoro::Task<VideoMetadata> SubtitleCatalog::Private::load(std::shared_ptr<Private> self,
                                                          QString url, QString failedLabel) {
    const YouTubeLink link = YouTubeLink::parse(url);
    self->ensureActive();

    auto runner = std::make_shared<ToolProcess>();
    self->activeProcesses.append(runner);
    QString folder;
    // Held while the listing lasts, so that a sweep tells this live folder from a dead run's.
    std::shared_ptr<QLockFile> folderLock;
    VideoMetadata metadata;
    std::exception_ptr failure;
    try {
        auto makeFolder = [] {
            return workFolders::create(QDir::tempPath(), workFolders::catalogPrefix());
        };
        workFolders::WorkFolder made = co_await fileWork::offThread(makeFolder);
        folder = made.path;
        folderLock = std::move(made.lock);
        self->ensureActive();

        QStringList arguments;
        arguments << u"--no-playlist"_s << u"--skip-download"_s << u"--write-info-json"_s
                  << u"--no-write-subs"_s << u"--no-write-auto-subs"_s;
        arguments << u"--socket-timeout"_s << u"30"_s;
        arguments << u"--retries"_s << u"1"_s;
        arguments << u"--output"_s << outputTemplate(folder);
        arguments << u"--"_s << link.url();
        YtDlp::Options options;
        options.runner = runner.get();
        options.timeLimit = self->timeLimit;
        QCoro::Task<YtDlpResult> running =
            self->ytDlp->run(YtDlpCall::listing, arguments, std::move(options));
        const YtDlpResult result = co_await std::move(running);
        result.requireSuccess(failedLabel);
        self->ensureActive();

        // yt-dlp undoubles the "%" signs, so the file is found under the folder's plain path.
        const QString file = QDir(folder).filePath(u"metadata.info.json"_s);
        auto read = [file] { return readVideoMetadata(file); };
        metadata = co_await fileWork::offThread(read);
        self->ensureActive();
    } catch (...) {
        failure = std::current_exception();
    }

    runner->dispose();
    self->activeProcesses.removeOne(runner);
    if (!folder.isEmpty()) {
        auto remove = [folder] { fileWork::removeRecursively(folder); };
        co_await fileWork::offThread(remove);
    }
    folderLock.reset();
    if (failure)
        std::rethrow_exception(failure);
    co_return metadata;
}

SubtitleCatalog::SubtitleCatalog(std::shared_ptr<YtDlp> ytDlp) : d(std::make_shared<Private>()) {
    d->ytDlp = std::move(ytDlp);
}

SubtitleCatalog::SubtitleCatalog(BundledTools tools)
    : SubtitleCatalog(std::make_shared<YtDlp>(std::move(tools))) {}

SubtitleCatalog::~SubtitleCatalog() {
    SubtitleCatalog::dispose();
}

QCoro::Task<SubtitleTrackList> SubtitleCatalog::load(QString url) {
    QCoro::Task<VideoMetadata> loading = Private::load(d, std::move(url), loadFailedLabel());
    const VideoMetadata metadata = co_await std::move(loading);
    co_return metadata.tracks;
}

QCoro::Task<VideoMetadata> SubtitleCatalog::loadVideo(QString url) {
    return Private::load(d, std::move(url), detailsFailedLabel());
}

void SubtitleCatalog::dispose() {
    if (!d)
        return;
    d->disposed = true;
    // A copy: each load removes its own runner from the list when it ends.
    const auto processes = d->activeProcesses;
    for (const auto &process : processes)
        process->dispose();
}

void SubtitleCatalog::setTimeLimit(std::chrono::milliseconds limit) {
    if (d)
        d->timeLimit = limit;
}

qsizetype SubtitleCatalog::activeProcessCount() const {
    return d ? d->activeProcesses.size() : 0;
}

} // namespace tessaro
