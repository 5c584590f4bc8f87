// The application controller: the one object between the workspace screen and the work. It is
// made of one part per concern: the job queue and the loop that drains it, the subtitle choices
// of the form, the facts of the form's video and the pictures of its Start and End, the
// source-cache maintenance, the output folder with its persistence, and the tools' versions and
// updates. Views bind to the parts' own properties; changed() follows every
// state change of any part, once; after dispose() nothing changes or is signalled any more.
#pragma once

#include "controllers/cache_maintenance.h"
#include "controllers/cookie_setting.h"
#include "controllers/desktop_presence.h"
#include "controllers/frame_previews.h"
#include "controllers/job_queue.h"
#include "controllers/output_folder.h"
#include "controllers/subtitle_choices.h"
#include "controllers/tool_setup.h"
#include "controllers/tool_updates.h"
#include "controllers/video_details.h"
#include "domain/clip_job.h"
#include "domain/subtitle_track.h"
#include "services/pipeline/clip_pipeline.h"
#include "services/system/output_folder_preferences.h"
#include "services/tools/bundled_tools.h"
#include "services/tools/tool_inventory.h"
#include "services/ytdlp/subtitle_catalog.h"
#include "support/async_operation.h"
#include "support/library_export.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

class TESSARO_APP_EXPORT ClipController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's start-up makes the controller.")

    Q_PROPERTY(tessaro::JobQueue *queue READ queue CONSTANT)
    Q_PROPERTY(tessaro::SubtitleChoices *subtitles READ subtitles CONSTANT)
    Q_PROPERTY(tessaro::VideoDetails *details READ details CONSTANT)
    Q_PROPERTY(tessaro::FramePreviews *previews READ previews CONSTANT)
    Q_PROPERTY(tessaro::CacheMaintenance *cache READ cache CONSTANT)
    Q_PROPERTY(tessaro::OutputFolder *outputFolder READ outputFolder CONSTANT)
    Q_PROPERTY(tessaro::ToolUpdates *tools READ tools CONSTANT)
    Q_PROPERTY(tessaro::ToolSetup *setup READ setup CONSTANT)
    // "Use cookies from"; remembered by the desktop program (the one with a desktop shell).
    Q_PROPERTY(tessaro::CookieSetting *cookies READ cookies CONSTANT)
    // Null without a desktop shell (the command line).
    Q_PROPERTY(tessaro::DesktopPresence *desktop READ desktop CONSTANT)
    Q_PROPERTY(bool disposed READ isDisposed NOTIFY disposedChanged)

public:
    // What the controller works with. Each member left empty means the real one; the pipeline and
    // the catalog are still built only on first use, over the one yt-dlp of `tools`.
    struct Services {
        std::optional<BundledTools> tools;
        std::function<std::unique_ptr<ClipPipeline>(std::shared_ptr<YtDlp>)> makePipeline;
        std::function<std::unique_ptr<SubtitleCatalog>(std::shared_ptr<YtDlp>)> makeCatalog;
        std::function<std::unique_ptr<FrameGrabber>(std::shared_ptr<YtDlp>)> makeFrameGrabber;
        std::unique_ptr<OutputFolderPreferences> preferences;
        std::chrono::milliseconds cacheInterval = std::chrono::hours(1);
        // How long a job refused for too many requests waits before its one more try.
        std::chrono::milliseconds rateLimitDelay = std::chrono::minutes(1);
        // Today's date for yt-dlp's age; the system clock when empty.
        ToolInventory::Today today;
        // The desktop program's shell for the queue's presence outside the window; none for
        // front ends without one.
        DesktopShell *desktopShell = nullptr;
        // What gets missing tools; the real downloads when empty.
        ToolSetup::FetcherSource makeFetcher;
        // Whether the screen's first frame starts a check of the tools.
        bool checkToolsAtStart = true;
    };

    explicit ClipController(QObject *parent = nullptr);
    explicit ClipController(Services services, QObject *parent = nullptr);
    ~ClipController() override;

    [[nodiscard]] JobQueue *queue() const { return m_queue; }
    [[nodiscard]] SubtitleChoices *subtitles() const { return m_subtitles; }
    [[nodiscard]] VideoDetails *details() const { return m_details; }
    [[nodiscard]] FramePreviews *previews() const { return m_previews; }
    [[nodiscard]] CacheMaintenance *cache() const { return m_cache; }
    [[nodiscard]] OutputFolder *outputFolder() const { return m_outputFolder; }
    [[nodiscard]] ToolUpdates *tools() const { return m_tools; }
    [[nodiscard]] DesktopPresence *desktop() const { return m_desktop; }
    [[nodiscard]] ToolSetup *setup() const { return m_setup; }
    [[nodiscard]] CookieSetting *cookies() const { return m_cookies; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    // Stops running tools and every later change and notification. Final.
    void dispose();
    // Whether a clip, a prune or a subtitle listing is still running (after dispose(): still
    // removing what it made).
    [[nodiscard]] bool isWorking() const;
    // Finishes once isWorking() is false: after dispose(), once the killed tools' runs have
    // removed their work folders.
    QCoro::Task<void> workEnded() const;

    // --- Job queue
    [[nodiscard]] QList<ClipJobPtr> jobs() const { return m_queue->jobs(); }
    [[nodiscard]] ClipJobListModel *jobModel() const { return m_queue->jobModel(); }
    [[nodiscard]] int jobCount() const { return m_queue->jobCount(); }
    [[nodiscard]] bool hasFinishedJobs() const { return m_queue->hasFinishedJobs(); }
    [[nodiscard]] bool isDraining() const { return m_queue->isDraining(); }
    void add(ClipRequestPtr request) { m_queue->add(std::move(request)); }
    void retry(const ClipJobPtr &job) { m_queue->retry(job); }
    void remove(const ClipJobPtr &job) { m_queue->remove(job); }
    void clearFinished() { m_queue->clearFinished(); }

    // --- Subtitle choices
    [[nodiscard]] std::optional<QString> subtitleVideoId() const { return m_subtitles->videoId(); }
    [[nodiscard]] const SubtitleTrackList &availableSubtitleTracks() const {
        return m_subtitles->availableTracks();
    }
    // Visible tracks of the loaded ones, and of the selection, in their order.
    [[nodiscard]] SubtitleTrackList subtitleTracks() const { return m_subtitles->visibleTracks(); }
    [[nodiscard]] SubtitleTrackList selectedSubtitleTracks() const {
        return m_subtitles->selectedTracks();
    }
    [[nodiscard]] bool isSubtitleLoading() const { return m_subtitles->isLoading(); }
    [[nodiscard]] std::optional<AsyncOperation> subtitleLoad() const { return m_subtitles->load(); }
    [[nodiscard]] std::optional<QString> subtitleFailure() const { return m_subtitles->failure(); }
    // What keeps a request with subtitles from being made once the languages were asked for: they
    // could not be loaded, or some are offered and none is chosen. Each front end words it.
    enum class SubtitleProblem { none, notLoaded, noneChosen };
    [[nodiscard]] SubtitleProblem subtitleProblem() const;
    [[nodiscard]] bool subtitlesLoaded() const { return m_subtitles->isLoaded(); }
    [[nodiscard]] std::optional<QString> subtitleError() const { return m_subtitles->error(); }
    [[nodiscard]] bool includeAutoGeneratedSubtitles() const {
        return m_subtitles->includeAutoGenerated();
    }
    // Follows the form's link field; a new video empties the lists.
    void setSubtitleSource(const QString &link) { m_subtitles->setSource(link); }
    // Starts or joins the load of the link's tracks; finished at once when there is nothing to
    // load. A failed load is repeated only with `retry`. Never fails.
    AsyncOperation loadSubtitles(const QString &link, bool retry = false) {
        return m_subtitles->loadTracks(link, retry);
    }
    [[nodiscard]] SubtitleTrackListModel *subtitleTrackModel() const {
        return m_subtitles->trackModel();
    }
    [[nodiscard]] SubtitleTrackListModel *selectedSubtitleTrackModel() const {
        return m_subtitles->selectedTrackModel();
    }
    void selectSubtitleTracks(const SubtitleTrackList &tracks) { m_subtitles->select(tracks); }
    void selectSubtitleTracksById(const QStringList &trackIds) {
        m_subtitles->selectById(trackIds);
    }
    void setIncludeAutoGeneratedSubtitles(bool include) {
        m_subtitles->setIncludeAutoGenerated(include);
    }

    // --- Cache maintenance
    // The first prune runs at once, then one every hour when nothing else runs.
    AsyncOperation initializeCache() { return m_cache->initialize(); }
    [[nodiscard]] bool canClearCache() const { return m_cache->canClearCache(); }
    [[nodiscard]] bool isCacheMaintenanceRunning() const { return m_cache->isRunning(); }
    [[nodiscard]] std::optional<QString> cacheError() const { return m_cache->cacheError(); }
    // True when the cache was cleared; false at once when something else runs.
    QCoro::Task<bool> clearCache() { return m_cache->clearCache(); }

    // --- Output folder
    [[nodiscard]] QString defaultOutputDirectory() const {
        return m_outputFolder->defaultOutputDirectory();
    }
    [[nodiscard]] QString outputDirectory() const { return m_outputFolder->outputDirectory(); }
    [[nodiscard]] std::optional<QString> outputDirectoryError() const {
        return m_outputFolder->outputDirectoryError();
    }
    // Loads the remembered folder; an edit made meanwhile wins. Never fails.
    QCoro::Task<void> restoreOutputDirectory() { return m_outputFolder->restoreOutputDirectory(); }
    void editOutputDirectory(const QString &text) { m_outputFolder->editOutputDirectory(text); }
    // Saves the current folder after every earlier save; only the newest save reports.
    void commitOutputDirectory() { m_outputFolder->commitOutputDirectory(); }

    // --- Tools
    [[nodiscard]] std::shared_ptr<ToolInventory> toolInventory() {
        return m_tools->toolInventory();
    }
    // Starts or joins the update of the tools folder's yt-dlp. It waits for the running clip and
    // subtitle listings, and holds back the queue and new listings until it ends.
    AsyncOperation updateYtDlp() { return m_tools->updateYtDlp(); }
    [[nodiscard]] bool isYtDlpUpdating() const { return m_tools->isYtDlpUpdating(); }
    [[nodiscard]] QString ytDlpUpdateStep() const { return m_tools->ytDlpUpdateStep(); }
    [[nodiscard]] std::optional<YtDlpUpdate> lastYtDlpUpdate() const {
        return m_tools->lastYtDlpUpdate();
    }

Q_SIGNALS:
    void changed();
    // Once, from dispose(): changed() falls silent then, so `disposed` needs a signal of its own.
    void disposedChanged();
    // The controller's own hint about an old yt-dlp, added to a job's warning text (also part of
    // the job; this is for front ends that show each warning on its own).
    void toolHintAdded(const QString &jobId, const QString &hint);

private:
    std::shared_ptr<ClipPipeline> pipeline();
    std::shared_ptr<SubtitleCatalog> subtitleCatalog();
    void relayChange();

    Services m_services;
    BundledTools m_bundledTools;
    // Every yt-dlp call of the controller's parts goes through it; the cookie setting sets its
    // cookies.
    std::shared_ptr<YtDlp> m_ytDlp;
    // Shared with the runs in flight, which may outlive a deleted controller by a few events.
    std::shared_ptr<ClipPipeline> m_pipeline;
    std::shared_ptr<SubtitleCatalog> m_subtitleCatalog;
    bool m_disposed = false;

    ToolUpdates *m_tools;
    CacheMaintenance *m_cache;
    JobQueue *m_queue;
    SubtitleChoices *m_subtitles;
    VideoDetails *m_details;
    FramePreviews *m_previews;
    OutputFolder *m_outputFolder;
    DesktopPresence *m_desktop = nullptr;
    ToolSetup *m_setup;
    CookieSetting *m_cookies;
};

} // namespace tessaro
