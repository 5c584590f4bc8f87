/*
 * Listens to the job queue and passes on to the desktop shell what it should show: a notification
 * when a job ends, and a taskbar state worked out afresh from the whole job list on each queue
 * change. The last state sent is kept in m_shown, so equal states are not sent again. The
 * notification setting is loaded in a detached coroutine, which gives way to a choice made in the
 * meantime. After dispose() the handlers and setters do nothing.
 */
#include "controllers/desktop_presence.h"

#include "controllers/job_queue.h"
#include "services/system/preference_store.h"
#include "support/detached_task.h"

#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

QString firstLine(const QString &text) {
    const QString trimmed = text.trimmed();
    // Without a line break indexOf() gives -1, and left(-1) returns the whole text. Trimming first
    // keeps leading blank lines from yielding an empty result.
    return trimmed.left(trimmed.indexOf(u'\n')).trimmed();
}

} // namespace

const QString DesktopPresence::notifyKey = u"notifyWhenClipsFinish"_s;

DesktopPresence::DesktopPresence(JobQueue *queue, DesktopShell *shell, QObject *parent)
    : QObject(parent), m_queue(queue), m_shell(shell) {
    connect(m_queue, &JobQueue::jobFinished, this, &DesktopPresence::onJobFinished);
    connect(m_queue, &JobQueue::changed, this, &DesktopPresence::showTaskbarState);
    // The shell is optional; without one the setting still works, but nothing is shown.
    if (m_shell)
        connect(m_shell, &DesktopShell::notificationActivated, this,
                &DesktopPresence::raiseRequested);
    startDetached(loadSetting(), "Reading the notification setting");
}

void DesktopPresence::setWindowActive(bool active) {
    if (m_disposed || active == m_windowActive)
        return;
    m_windowActive = active;
    Q_EMIT windowActiveChanged();
    Q_EMIT changed();
}

void DesktopPresence::setNotifyWhenClipsFinish(bool notify) {
    if (m_disposed)
        return;
    // Raised even when the value stays the same: confirming the current value also counts as a
    // choice that a pending load must not override.
    m_chosen = true;
    if (notify == m_notify)
        return;
    m_notify = notify;
    Q_EMIT notifyWhenClipsFinishChanged();
    Q_EMIT changed();
    m_settingWriter.write(
        this, [this] { return QVariant(m_notify); },
        [this](const QString &message) {
            if (!m_disposed)
                Q_EMIT settingNotSaved(message);
        });
}

std::optional<DesktopPresence::Notification> DesktopPresence::notificationFor(const ClipJob &job) {
    const QString title = job.title.value_or(job.request->videoId());
    switch (job.status) {
    case ClipJobStatus::completed:
        //: A notification's heading; %1 is the video's title.
        return Notification{tr("Clip saved: %1").arg(title),
                            QFileInfo(job.outputPath.value_or(QString())).fileName()};
    case ClipJobStatus::failed:
        //: A notification's heading; %1 is the video's title.
        return Notification{tr("Clip failed: %1").arg(title),
                            firstLine(job.error.value_or(QString()))};
    default:
        return std::nullopt;
    }
}

TaskbarState DesktopPresence::taskbarStateOf(const QList<ClipJobPtr> &jobs) {
    TaskbarState state;
    for (const ClipJobPtr &job : jobs) {
        if (job->status == ClipJobStatus::queued) {
            ++state.jobsLeft;
        } else if (isRunning(job->status)) {
            ++state.jobsLeft;
            state.running = true;
            // The finite check comes before the clamp because NaN would pass through std::clamp
            // unchanged. A progress of 0.426 becomes 42.6, rounds to 43 and is shown as 0.43;
            // without a usable progress the fraction keeps its default.
            if (job->progress && std::isfinite(*job->progress))
                state.fraction = std::round(std::clamp(*job->progress, 0.0, 1.0) * 100) / 100;
        }
    }
    return state;
}

void DesktopPresence::onJobFinished(const ClipJobPtr &job) {
    if (m_disposed || m_windowActive || !m_notify || !m_shell)
        return;
    if (const std::optional<Notification> notification = notificationFor(*job))
        m_shell->notify(notification->summary, notification->body);
}

void DesktopPresence::showTaskbarState() {
    if (m_disposed || !m_shell)
        return;
    // An unset m_shown counts as the idle state: an empty queue at start sends nothing, while a
    // queue that empties after showing jobs differs from m_shown and so clears the entry.
    const TaskbarState state = taskbarStateOf(m_queue->jobs());
    // Nothing to say before the first job, and nothing twice.
    if (state == m_shown.value_or(TaskbarState{}))
        return;
    m_shown = state;
    m_shell->showTaskbarState(state);
}

void DesktopPresence::dispose() {
    if (m_disposed)
        return;
    // Calls the shell only if the entry still shows something, since an idle state needs no
    // clearing.
    if (m_shown && m_shell && !(*m_shown == TaskbarState{}))
        m_shell->showTaskbarState(TaskbarState{});
    m_disposed = true;
}

QCoro::Task<void> DesktopPresence::loadSetting() {
    const QPointer<DesktopPresence> self(this);
    QCoro::Task<QVariant> reading = preferenceStore::readOrNothing(notifyKey);
    const QVariant stored = co_await std::move(reading);
    if (!self || m_disposed || m_chosen || !stored.isValid())
        co_return;
    const bool notify = stored.toBool();
    if (notify == m_notify)
        co_return;
    // Sets the field directly: the setter would mark this as the user's choice and write the value
    // straight back to the store.
    m_notify = notify;
    Q_EMIT notifyWhenClipsFinishChanged();
    Q_EMIT changed();
}

} // namespace tessaro
