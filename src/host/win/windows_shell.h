// The desktop shell on Windows: Explorer shows a clip selected in its folder, and the window's
// taskbar button shows the queue's progress. Notifications are not shown on Windows yet: a toast
// needs the program's AppUserModelID (the host sets it at start) on a Start-menu shortcut that the
// installer makes, and the WinRT toast API; until then the default (no notification) stands.
#pragma once

#include "services/desktop_shell.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include <memory>

class QWindow;

namespace tessaro::win {
class TaskbarProgress;
} // namespace tessaro::win

namespace tessaro::host {

class WindowsShell : public DesktopShell, public QAbstractNativeEventFilter {
public:
    // `window` is the main window; its taskbar button carries the progress.
    explicit WindowsShell(QWindow &window);
    ~WindowsShell() override;

    void showInFolder(const QString &path) override;
    void showTaskbarState(const TaskbarState &state) override;

    // A new taskbar button (Explorer restarted) starts without progress: the state goes to it.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Made on first use: the window has its native handle by then.
    win::TaskbarProgress *taskbar();

    QPointer<QWindow> m_window;
    std::unique_ptr<win::TaskbarProgress> m_taskbar;
    unsigned int m_buttonCreatedMessage;
};

} // namespace tessaro::host
