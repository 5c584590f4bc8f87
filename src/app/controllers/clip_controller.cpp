/*
 * Builds the parts of the program, wires them together and takes them down again. The parts share
 * one YtDlp and reach the pipeline and the subtitle catalog through getters that make them on
 * first use and keep them. The parts' changes end in relayChange(), which turns them into this
 * object's own changed() until dispose(). The end of a cache pass or a yt-dlp update sets an idle
 * queue going again. To end the work, call dispose() first and then wait on workEnded(), which
 * polls the parts.
 */
#include "controllers/clip_controller.h"

#include <QCoroTimer>
#include <QPointer>

namespace tessaro {

ClipController::ClipController(QObject *parent) : ClipController(Services{}, parent) {}

ClipController::ClipController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_bundledTools(m_services.tools ? *m_services.tools : BundledTools()),
      m_ytDlp(std::make_shared<YtDlp>(m_bundledTools)) {
    // The callback reads m_queue, which is made only further down, so it must not be called before
    // the constructor has got that far.
    m_tools = new ToolUpdates(
        m_ytDlp, m_services.today, [this] { return m_queue->isDraining(); }, this);
    m_cache = new CacheMaintenance([this] { return pipeline(); }, m_services.cacheInterval, this);
    m_queue = new JobQueue([this] { return pipeline(); }, m_cache, m_tools, this);
    m_queue->setRateLimitDelay(m_services.rateLimitDelay);
    m_subtitles = new SubtitleChoices([this] { return subtitleCatalog(); }, m_tools, this);
    // One metadata call serves both: the tracks it lists are kept for the subtitle choices.
    m_details = new VideoDetails([this] { return subtitleCatalog(); }, m_tools,
                                 [this](const QString &videoId, const SubtitleTrackList &tracks) {
                                     m_subtitles->offerTracks(videoId, tracks);
                                 },
                                 this);
    m_previews = new FramePreviews(
        [this]() -> std::shared_ptr<FrameGrabber> {
            if (m_services.makeFrameGrabber)
                return m_services.makeFrameGrabber(m_ytDlp);
            return std::make_shared<FrameGrabber>(m_ytDlp, std::make_shared<SourceCache>());
        },
        m_tools, this);
    m_outputFolder = new OutputFolder(std::move(m_services.preferences), this);
    m_setup = new ToolSetup(m_bundledTools, m_tools->toolInventory(), m_tools->toolsGate(),
                            std::move(m_services.makeFetcher), this);
    m_setup->setChecksAtStart(m_services.checkToolsAtStart);
    m_cookies = new CookieSetting(m_services.desktopShell != nullptr, this);
    // The yt-dlp calls started after a change take the new choice; those under way keep theirs.
    connect(m_cookies, &CookieSetting::changed, this, [this] {
        m_ytDlp->setCookies(m_cookies->source());
        relayChange();
    });
    // The connection above sees only later changes, so the choice the setting starts with is
    // handed over here.
    m_ytDlp->setCookies(m_cookies->source());
    connect(m_setup, &ToolSetup::changed, this, &ClipController::relayChange);
    if (m_services.desktopShell) {
        m_desktop = new DesktopPresence(m_queue, m_services.desktopShell, this);
        connect(m_desktop, &DesktopPresence::changed, this, &ClipController::relayChange);
    }

    // Work held back by a prune or an update goes on when it ends.
    connect(m_cache, &CacheMaintenance::maintenanceEnded, m_queue, [this] {
        if (!m_queue->isDraining())
            m_queue->startDrain();
    });
    connect(m_tools, &ToolUpdates::ytDlpUpdateEnded, m_queue, [this] {
        if (!m_queue->isDraining())
            m_queue->startDrain();
    });
    connect(m_queue, &JobQueue::toolHintAdded, this, &ClipController::toolHintAdded);
    connect(m_tools, &ToolUpdates::changed, this, &ClipController::relayChange);
    connect(m_cache, &CacheMaintenance::changed, this, &ClipController::relayChange);
    connect(m_queue, &JobQueue::changed, this, &ClipController::relayChange);
    connect(m_subtitles, &SubtitleChoices::changed, this, &ClipController::relayChange);
    connect(m_details, &VideoDetails::changed, this, &ClipController::relayChange);
    connect(m_previews, &FramePreviews::changed, this, &ClipController::relayChange);
    connect(m_outputFolder, &OutputFolder::changed, this, &ClipController::relayChange);
}

// The parts are child objects, deleted only by the QObject base destructor, so dispose() can still
// reach them here.
ClipController::~ClipController() {
    dispose();
}

void ClipController::relayChange() {
    if (!m_disposed)
        Q_EMIT changed();
}

std::shared_ptr<ClipPipeline> ClipController::pipeline() {
    if (!m_pipeline) {
        m_pipeline = m_services.makePipeline ? m_services.makePipeline(m_ytDlp)
                                             : std::make_unique<ClipPipeline>(m_ytDlp);
    }
    return m_pipeline;
}

std::shared_ptr<SubtitleCatalog> ClipController::subtitleCatalog() {
    if (!m_subtitleCatalog) {
        m_subtitleCatalog = m_services.makeCatalog ? m_services.makeCatalog(m_ytDlp)
                                                   : std::make_unique<SubtitleCatalog>(m_ytDlp);
    }
    return m_subtitleCatalog;
}

void ClipController::dispose() {
    if (m_disposed)
        return;
    // Set before the parts stop, so that changes they signal on the way down are not relayed and a
    // nested call returns at once.
    m_disposed = true;
    m_queue->dispose();
    m_subtitles->dispose();
    m_details->dispose();
    m_previews->dispose();
    m_cache->dispose();
    m_outputFolder->dispose();
    m_tools->dispose();
    m_setup->dispose();
    m_cookies->dispose();
    if (m_desktop)
        m_desktop->dispose();
    // The getters build the object if nobody asked for it yet, so a call that comes after this
    // gets the same, already disposed one.
    subtitleCatalog()->dispose();
    pipeline()->dispose();
    m_ytDlp->dispose();
    // Only changed() loses its listeners; disposedChanged() below still reaches its own.
    disconnect(this, &ClipController::changed, nullptr, nullptr);
    Q_EMIT disposedChanged();
}

ClipController::SubtitleProblem ClipController::subtitleProblem() const {
    // Asked first, as an empty track list means nothing until the tracks are loaded. Once loaded,
    // 3 tracks with 0 selected give noneChosen, while a video with 0 tracks gives none.
    if (!subtitlesLoaded())
        return SubtitleProblem::notLoaded;
    if (!subtitleTracks().isEmpty() && selectedSubtitleTracks().isEmpty())
        return SubtitleProblem::noneChosen;
    return SubtitleProblem::none;
}

bool ClipController::isWorking() const {
    const std::optional<AsyncOperation> load = m_subtitles->load();
    // Previews, video details and tool updates are not counted, so a quit does not wait for them.
    return m_queue->isDraining() || m_cache->isRunning() || (load && load->isRunning());
}

QCoro::Task<void> ClipController::workEnded() const {
    using namespace std::chrono_literals;
    // The parts signal nothing after dispose(), when this is mostly asked: looked at often. The
    // waiter may outlive this object (a quit that stopped waiting).
    const QPointer<const ClipController> self(this);
    // The pointer is checked before isWorking() on each round, since the object may have been
    // deleted during the sleep.
    while (self && isWorking())
        co_await QCoro::sleepFor(20ms);
}

} // namespace tessaro
