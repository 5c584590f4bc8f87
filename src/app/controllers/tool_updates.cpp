/*
 * Runs one yt-dlp update at a time as a detached coroutine, and hands out turns on yt-dlp, the
 * version inventory and the old-release hint. updateYtDlp() publishes the running state and starts
 * runYtDlpUpdate(), which takes the gate through beginToolsChange(), runs the updater, frees the
 * gate, stores the result, finishes the operation and clears the state. A coroutine may resume
 * after the object is gone, so the frames hold what they use in shared pointers, and the update
 * checks a QPointer before touching members.
 */
#include "controllers/tool_updates.h"

#include "services/ytdlp/yt_dlp_trouble.h"
#include "support/detached_task.h"
#include "support/failures.h"

#include <QCoroFuture>
#include <QPointer>

using namespace Qt::StringLiterals;

// The coroutines here await named tasks and futures only: g++ 12 destroys some non-trivial
// temporaries of a co_await expression twice.

namespace tessaro {

QCoro::Task<void> beginToolsChange(std::shared_ptr<ToolUseGate> gate,
                                   std::function<void()> waiting) {
    // One change at a time.
    while (gate->isExclusive()) {
        // Several changes may wait here, and one that resumes earlier can take the gate again, so
        // the loop tests it anew after each wait. No suspension lies between the last test and
        // beginExclusive().
        const QFuture<void> ended = gate->exclusiveEnded().future();
        co_await ended;
    }
    const AsyncOperation othersDone = gate->beginExclusive();
    if (othersDone.isRunning()) {
        if (waiting)
            waiting();
        const QFuture<void> done = othersDone.future();
        co_await done;
    }
}

ToolUpdates::ToolUpdates(std::shared_ptr<YtDlp> ytDlp, ToolInventory::Today today,
                         std::function<bool()> clipRunning, QObject *parent)
    : QObject(parent), m_ytDlp(std::move(ytDlp)), m_tools(m_ytDlp->tools()),
      m_today(std::move(today)), m_clipRunning(std::move(clipRunning)) {}

std::shared_ptr<ToolInventory> ToolUpdates::toolInventory() {
    if (!m_inventory) {
        m_inventory = std::make_shared<ToolInventory>(m_tools, m_today);
        // An inventory first asked for after dispose() is handed out already disposed, since
        // dispose() had none to stop.
        if (m_disposed)
            m_inventory->dispose();
    }
    return m_inventory;
}

void ToolUpdates::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_inventory)
        m_inventory->dispose();
    if (m_updater)
        m_updater->dispose();
}

QCoro::Task<std::optional<YtDlp::Turn>> ToolUpdates::enterYtDlpUse() {
    // Held by this frame, which may outlive this object.
    const std::shared_ptr<YtDlp> ytDlp = m_ytDlp;
    try {
        QCoro::Task<YtDlp::Turn> entering = ytDlp->enter();
        YtDlp::Turn turn = co_await std::move(entering);
        co_return turn;
    } catch (const StoppedFailure &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> ToolUpdates::oldYtDlpHintNow() {
    try {
        // Held by this frame: the reading may outlive this object by a few events.
        const std::shared_ptr<ToolInventory> inventory = toolInventory();
        QCoro::Task<ToolStatus> reading = inventory->ytDlp();
        const ToolStatus status = co_await std::move(reading);
        co_return oldYtDlpHint(status);
    } catch (...) {
        co_return std::nullopt; // stopped meanwhile: nobody reads the hint any more
    }
}

void ToolUpdates::setState(std::optional<AsyncOperation> update, const QString &step) {
    // Compared before the fields change, while the signals go out after both are set, so a slot
    // never sees a new step beside an old update.
    const bool wasUpdating = isYtDlpUpdating();
    const bool stepChanged = step != m_step;
    m_update = std::move(update);
    m_step = step;
    if (m_disposed)
        return;
    if (wasUpdating != isYtDlpUpdating())
        Q_EMIT ytDlpUpdatingChanged();
    if (stepChanged)
        Q_EMIT ytDlpUpdateStepChanged();
    Q_EMIT changed();
}

AsyncOperation ToolUpdates::updateYtDlp() {
    if (m_disposed)
        return {};
    if (m_update)
        return *m_update;
    AsyncOperation operation = AsyncOperation::started();
    // Set before the coroutine starts: its body runs at once up to its first real wait, and
    // setStep() drops a step while m_update is empty.
    setState(operation, tr("Starting the update…"));
    startDetached(runYtDlpUpdate(operation), "yt-dlp update");
    return operation;
}

QString ToolUpdates::waitingText() const {
    // Without a clipRunning function, or when it returns false, the text names the subtitle
    // listing; no listing is checked for.
    return m_clipRunning && m_clipRunning() ? tr("Waiting for the running clip to finish…")
                                            : tr("Waiting for the subtitle listing to finish…");
}

void ToolUpdates::setStep(const QString &step) {
    if (m_disposed || !m_update || step == m_step)
        return;
    setState(m_update, step);
}

QCoro::Task<void> ToolUpdates::runYtDlpUpdate(AsyncOperation operation) {
    const QPointer<ToolUpdates> self(this);
    const std::shared_ptr<ToolUseGate> gate = m_ytDlp->gate();
    std::optional<YtDlpUpdate> result;
    try {
        QCoro::Task<void> taking = beginToolsChange(gate, [self] {
            if (self)
                self->setStep(self->waitingText());
        });
        co_await std::move(taking);
        // self is tested first because m_disposed is a member, readable only while the object
        // exists.
        if (self && !m_disposed) {
            if (!m_updater)
                m_updater = std::make_shared<YtDlpUpdater>(m_tools);
            // Held by this frame: the update may outlive this object by a few events.
            const std::shared_ptr<YtDlpUpdater> updater = m_updater;
            YtDlpUpdater::StepCallback onStep = [self](const QString &step) {
                if (self)
                    self->setStep(step);
            };
            QCoro::Task<YtDlpUpdate> running = updater->run(std::move(onStep));
            result = co_await std::move(running);
        }
    } catch (const StoppedFailure &) {
        // Stopped: the application is closing and nobody reads the result.
    } catch (const std::exception &e) {
        qWarning("yt-dlp update stopped: %s", e.what());
    } catch (...) {
        qWarning("yt-dlp update stopped by an unknown failure.");
    }
    // Reached after success, failure and dispose alike, through the frame's own gate pointer;
    // without it the uses held back would keep waiting.
    gate->endExclusive();
    if (!self) {
        operation.finish();
        co_return;
    }
    if (!m_disposed && !result) {
        YtDlpUpdate unexpected;
        unexpected.path = m_ytDlp->executable();
        //: Why an update of yt-dlp failed; follows the failure's first words.
        unexpected.detail = tr("the update stopped unexpectedly.");
        result = unexpected;
    }
    // Stored before finish(), so that whoever waits on the operation finds the result there.
    if (!m_disposed)
        m_lastUpdate = result;
    operation.finish();
    setState(std::nullopt, QString());
    if (!m_disposed)
        Q_EMIT ytDlpUpdateEnded();
}

} // namespace tessaro
