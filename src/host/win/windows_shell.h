// The desktop shell on Windows: Explorer shows a clip selected in its folder, the window's taskbar
// button shows the queue's progress, and a notification is a balloon from the program's icon in
// the notification area, which Windows 10 and 11 show as a toast (win_notification_icon.h). The
// icon's messages come to the main window, through Qt's native event filter.
#pragma once

#include "services/system/desktop_shell.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include <memory>

class QWindow;

namespace tessaro::win {
class NotificationIcon;
class TaskbarProgress;
} // namespace tessaro::win

namespace tessaro::host {

class WindowsShell : public DesktopShell, public QAbstractNativeEventFilter {
public:
    // `window` is the main window; its taskbar button carries the progress.
    explicit WindowsShell(QWindow &window);
    ~WindowsShell() override;

    void showInFolder(const QString &path) override;
    // The notification area's icon comes with the first notification and stays until the shell
    // goes.
    void notify(const QString &summary, const QString &body) override;
    void showTaskbarState(const TaskbarState &state) override;

    // The window message the notification icon's events come as.
    [[nodiscard]] unsigned int notificationMessage() const { return m_notificationMessage; }

    // A click on a notification or the icon: notificationActivated(). A new taskbar button or
    // notification area (Explorer restarted) starts without ours: the progress and the icon go
    // to it.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Made on first use: the window has its native handle by then.
    win::TaskbarProgress *taskbar();
    win::NotificationIcon *notificationIcon();

    QPointer<QWindow> m_window;
    std::unique_ptr<win::TaskbarProgress> m_taskbar;
    std::unique_ptr<win::NotificationIcon> m_notificationIcon;
    unsigned int m_buttonCreatedMessage;
    unsigned int m_taskbarCreatedMessage;
    unsigned int m_notificationMessage;
};

} // namespace tessaro::host
