// ClipController: the tools folder's versions, the old-yt-dlp hint and the update of yt-dlp,
// which runs alone: it waits for the running clip and subtitle listings, and the queue and new
// listings wait for it.
#include "controllers/clip_controller.h"

#include "services/tool_inventory.h"
#include "services/yt_dlp_updater.h"
#include "support/failures.h"

#include <QCoroFuture>
#include <QDebug>

using namespace Qt::StringLiterals;

namespace tessaro {

std::shared_ptr<ToolInventory> ClipController::toolInventory() {
    if (!m_toolInventory) {
        m_toolInventory = std::make_shared<ToolInventory>(m_tools, m_services.today);
        if (m_disposed)
            m_toolInventory->dispose();
    }
    return m_toolInventory;
}

QCoro::Task<bool> ClipController::enterYtDlpUse() {
    const QPointer<ClipController> self(this);
    const std::shared_ptr<ToolUseGate> gate = m_ytDlpGate;
    while (!gate->tryEnter()) {
        const QFuture<void> ended = gate->exclusiveEnded().future();
        co_await ended;
        if (!self)
            co_return false;
    }
    co_return true;
}

QCoro::Task<std::optional<QString>> ClipController::oldYtDlpHintNow() {
    try {
        // Held by this frame: the reading may outlive the controller by a few events.
        const std::shared_ptr<ToolInventory> inventory = toolInventory();
        QCoro::Task<ToolStatus> reading = inventory->ytDlp();
        const ToolStatus status = co_await std::move(reading);
        co_return oldYtDlpHint(status);
    } catch (...) {
        co_return std::nullopt; // stopped meanwhile: nobody reads the hint any more
    }
}

AsyncOperation ClipController::updateYtDlp() {
    if (m_disposed)
        return {};
    if (m_ytDlpUpdate)
        return *m_ytDlpUpdate;
    AsyncOperation operation = AsyncOperation::started();
    m_ytDlpUpdate = operation;
    m_ytDlpUpdateStep = u"Starting the update…"_s;
    notify();
    runYtDlpUpdate(operation);
    return operation;
}

void ClipController::setYtDlpUpdateStep(const QString &step) {
    if (m_disposed || !m_ytDlpUpdate || step == m_ytDlpUpdateStep)
        return;
    m_ytDlpUpdateStep = step;
    notify();
}

// Nobody awaits the update, so nothing may escape it unseen.
QCoro::Task<void> ClipController::runYtDlpUpdate(AsyncOperation operation) {
    const QPointer<ClipController> self(this);
    const std::shared_ptr<ToolUseGate> gate = m_ytDlpGate;
    std::optional<YtDlpUpdate> result;
    try {
        const AsyncOperation othersDone = gate->beginExclusive();
        if (othersDone.isRunning()) {
            setYtDlpUpdateStep(m_draining ? u"Waiting for the running clip to finish…"_s
                                          : u"Waiting for the subtitle listing to finish…"_s);
            const QFuture<void> done = othersDone.future();
            co_await done;
        }
        if (self && !m_disposed) {
            if (!m_ytDlpUpdater)
                m_ytDlpUpdater = std::make_shared<YtDlpUpdater>(m_tools);
            // Held by this frame: the update may outlive a deleted controller by a few events.
            const std::shared_ptr<YtDlpUpdater> updater = m_ytDlpUpdater;
            YtDlpUpdater::StepCallback onStep = [self](const QString &step) {
                if (self)
                    self->setYtDlpUpdateStep(step);
            };
            QCoro::Task<YtDlpUpdate> running = updater->run(std::move(onStep));
            result = co_await std::move(running);
        }
    } catch (const StateFailure &) {
        // Stopped: the application is closing and nobody reads the result.
    } catch (const std::exception &e) {
        qWarning("yt-dlp update stopped: %s", e.what());
    } catch (...) {
        qWarning("yt-dlp update stopped by an unknown failure.");
    }
    gate->endExclusive();
    if (!self) {
        operation.finish();
        co_return;
    }
    if (!m_disposed && !result) {
        YtDlpUpdate unexpected;
        unexpected.path = m_tools.executable(u"yt-dlp"_s);
        unexpected.detail = u"the update stopped unexpectedly."_s;
        result = unexpected;
    }
    if (!m_disposed)
        m_lastYtDlpUpdate = result;
    m_ytDlpUpdate.reset();
    m_ytDlpUpdateStep.clear();
    operation.finish();
    notify();
    // Jobs added meanwhile waited for the update.
    if (!m_disposed && !m_draining)
        startDrain();
}

} // namespace tessaro
