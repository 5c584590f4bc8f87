// What the desktop shows of the queue outside the window: the taskbar entry's progress and the
// number of clips left, and one notification for each clip that is saved or fails while the
// window is not the active one (when the user wants them: "Notify when clips finish", on by
// default and remembered). A click on a notification asks for the window to come forward.
#pragma once

#include "controllers/job_queue.h"
#include "controllers/setting_writer.h"
#include "services/system/desktop_shell.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class DesktopPresence : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the desktop presence.")

    // Whether the program's window is the active one; the screen keeps it current.
    Q_PROPERTY(
        bool windowActive READ isWindowActive WRITE setWindowActive NOTIFY windowActiveChanged)
    Q_PROPERTY(bool notifyWhenClipsFinish READ notifiesWhenClipsFinish WRITE
                   setNotifyWhenClipsFinish NOTIFY notifyWhenClipsFinishChanged)

public:
    // The key of the setting in the preference store.
    static const QString notifyKey;

    DesktopPresence(JobQueue *queue, DesktopShell *shell, QObject *parent = nullptr);

    [[nodiscard]] bool isWindowActive() const { return m_windowActive; }
    void setWindowActive(bool active);
    [[nodiscard]] bool notifiesWhenClipsFinish() const { return m_notify; }
    void setNotifyWhenClipsFinish(bool notify);

    // The notification texts for a job that ended; none for a job that ends without one (queued,
    // running or stopped by the user).
    struct Notification {
        QString summary;
        QString body;
    };
    [[nodiscard]] static std::optional<Notification> notificationFor(const ClipJob &job);
    // What the taskbar shows of these jobs; the fraction in whole percent, so that the entry
    // is not redrawn for every tick of a download.
    [[nodiscard]] static TaskbarState taskbarStateOf(const QList<ClipJobPtr> &jobs);

    // Clears the taskbar entry and stops for good.
    void dispose();

Q_SIGNALS:
    void windowActiveChanged();
    void notifyWhenClipsFinishChanged();
    // The user clicked one of the notifications.
    void raiseRequested();
    // The setting could not be remembered; `message` says why.
    void settingNotSaved(const QString &message);
    void changed();

private:
    void onJobFinished(const ClipJobPtr &job);
    void showTaskbarState();
    QCoro::Task<void> loadSetting();
    // Writes the setting until the store holds the latest choice, one write at a time.

    JobQueue *m_queue;
    QPointer<DesktopShell> m_shell;
    bool m_windowActive = true;
    bool m_notify = true;
    // Set once the user has chosen: a load that ends later does not undo the choice.
    bool m_chosen = false;
    bool m_disposed = false;
    SettingWriter m_settingWriter{notifyKey};
    std::optional<TaskbarState> m_shown;
};

} // namespace tessaro
