#include "windows_shell.h"

#include "win_show_in_folder.h"
#include "win_taskbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QWindow>

namespace tessaro::host {

WindowsShell::WindowsShell(QWindow &window)
    : m_window(&window), m_buttonCreatedMessage(RegisterWindowMessageW(L"TaskbarButtonCreated")) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsShell::~WindowsShell() {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

void WindowsShell::showInFolder(const QString &path) {
    if (!win::showInFolder(QDir::toNativeSeparators(path).toStdWString()))
        openFolderOf(path);
}

void WindowsShell::showTaskbarState(const TaskbarState &state) {
    win::TaskbarProgress *bar = taskbar();
    if (!bar)
        return;
    if (state.jobsLeft == 0)
        bar->clear();
    else
        // Queued jobs waiting for their turn show as work whose share is not known.
        bar->show(state.running ? state.fraction : std::nullopt);
}

bool WindowsShell::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "windows_generic_MSG" || !m_taskbar || !m_window)
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->message == m_buttonCreatedMessage &&
        msg->hwnd == reinterpret_cast<HWND>(m_window->winId()))
        m_taskbar->reapply();
    return false;
}

win::TaskbarProgress *WindowsShell::taskbar() {
    if (!m_taskbar && m_window)
        m_taskbar = std::make_unique<win::TaskbarProgress>(reinterpret_cast<HWND>(m_window->winId()));
    return m_taskbar.get();
}

} // namespace tessaro::host
