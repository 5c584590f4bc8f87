#include "windows_shell.h"

#include "support/application_id.h"
#include "win_notification_icon.h"
#include "win_show_in_folder.h"
#include "win_taskbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QWindow>

namespace tessaro::host {

namespace {

// The program's icon among the executable's resources (tessaro.rc).
constexpr WORD programIconResource = 101;

} // namespace

WindowsShell::WindowsShell(QWindow &window)
    : m_window(&window), m_buttonCreatedMessage(RegisterWindowMessageW(L"TaskbarButtonCreated")),
      m_taskbarCreatedMessage(RegisterWindowMessageW(L"TaskbarCreated")),
      // A message of our own name, so that it meets none that Qt's window class handles.
      m_notificationMessage(
          RegisterWindowMessageW(L"" TESSARO_APPLICATION_ID L".NotificationIcon")) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsShell::~WindowsShell() {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    // Removes the icon from the notification area; the shell needs no live window for that.
    m_notificationIcon.reset();
}

void WindowsShell::showInFolder(const QString &path) {
    if (!win::showInFolder(QDir::toNativeSeparators(path).toStdWString()))
        openFolderOf(path);
}

void WindowsShell::notify(const QString &summary, const QString &body) {
    win::NotificationIcon *icon = notificationIcon();
    if (icon && !icon->show(summary.toStdWString(), body.toStdWString()))
        qWarning("The notification could not be shown: the notification area refused it.");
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

bool WindowsShell::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) {
    if (eventType != "windows_generic_MSG" || !m_window || !m_window->handle())
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg->hwnd != reinterpret_cast<HWND>(m_window->winId()))
        return false;
    if (msg->message == m_buttonCreatedMessage && m_taskbar) {
        m_taskbar->reapply();
    } else if (msg->message == m_taskbarCreatedMessage && m_notificationIcon) {
        m_notificationIcon->restore();
    } else if (msg->message == m_notificationMessage && m_notificationIcon) {
        if (m_notificationIcon->isActivation(msg->wParam, msg->lParam))
            Q_EMIT notificationActivated();
        // Qt hands some messages over without a place for the result.
        if (result)
            *result = 0;
        return true;
    }
    return false;
}

win::TaskbarProgress *WindowsShell::taskbar() {
    if (!m_taskbar && m_window)
        m_taskbar =
            std::make_unique<win::TaskbarProgress>(reinterpret_cast<HWND>(m_window->winId()));
    return m_taskbar.get();
}

win::NotificationIcon *WindowsShell::notificationIcon() {
    if (!m_notificationIcon && m_window)
        m_notificationIcon = std::make_unique<win::NotificationIcon>(
            reinterpret_cast<HWND>(m_window->winId()), m_notificationMessage,
            GetModuleHandleW(nullptr), MAKEINTRESOURCEW(programIconResource), L"Tessaro!");
    return m_notificationIcon.get();
}

} // namespace tessaro::host
