// The Windows shell's notifications against wine's own notification area: WindowsShell::notify
// puts the program's icon there with the first notification and shows the balloon, a click on the
// balloon or the icon (the shell's messages, posted here as the shell posts them) emits
// notificationActivated and other events of the icon do not, a new notification area (Explorer
// restarted) gets the icon back, and the icon goes with the shell. Run from a copy of the laid-out
// program, in a virtual display (test_windows_forms.py); prints PASS or the failed checks.
#include "win/win_notification_icon.h"
#include "win/windows_shell.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

int failures = 0;

void check(bool ok, const char *what, int line) {
    if (!ok) {
        ++failures;
        std::printf("FAIL line %d: %s\n", line, what);
        std::fflush(stdout);
    }
}
#define CHECK(condition) check((condition), #condition, __LINE__)

// Runs the event loop until `done` holds, for at most a minute (the machine may be busy).
bool processUntil(const std::function<bool()> &done) {
    QDeadlineTimer deadline(60'000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

NOTIFYICONDATAW iconOf(HWND window) {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = window;
    icon.uID = tessaro::win::NotificationIcon::id;
    return icon;
}

// Whether the notification area holds the window's icon: only an icon that is there can be
// changed.
bool iconShown(HWND window) {
    NOTIFYICONDATAW icon = iconOf(window);
    return Shell_NotifyIconW(NIM_MODIFY, &icon) != FALSE;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // Never shown: a hidden window receives the icon's messages all the same.
    QWindow window;
    window.create();
    const HWND handle = reinterpret_cast<HWND>(window.winId());

    auto shell = std::make_unique<tessaro::host::WindowsShell>(window);
    int activations = 0;
    CHECK(QObject::connect(shell.get(), &tessaro::DesktopShell::notificationActivated,
                           [&activations] { ++activations; }));

    CHECK(!iconShown(handle));
    shell->notify(QStringLiteral("Clip saved: A video"), QStringLiteral("A video [0-5].mkv"));
    CHECK(iconShown(handle));

    // The events as the shell sends them: with version 4 (which wine's shell may or may not
    // take) the event and the icon in lParam, else the event as lParam and the icon as wParam.
    NOTIFYICONDATAW version = iconOf(handle);
    version.uVersion = NOTIFYICON_VERSION_4;
    const bool version4 = Shell_NotifyIconW(NIM_SETVERSION, &version) != FALSE;
    std::printf("notification area: %s\n", version4 ? "version 4" : "an older version");
    const auto parameters = [version4](UINT event) {
        const UINT id = tessaro::win::NotificationIcon::id;
        return std::pair<WPARAM, LPARAM>(version4 ? MAKEWPARAM(5, 5) : id,
                                         version4 ? MAKELPARAM(event, id) : LPARAM(event));
    };

    // Posted, as the shell posts it, and handled by the event loop.
    const auto [clickW, clickL] = parameters(NIN_BALLOONUSERCLICK);
    PostMessageW(handle, shell->notificationMessage(), clickW, clickL);
    CHECK(processUntil([&] { return activations == 1; }));

    struct Row {
        UINT event;
        bool activates;
    };
    const Row rows[] = {
        {NIN_BALLOONSHOW, false}, {NIN_BALLOONUSERCLICK, true}, {NIN_BALLOONTIMEOUT, false},
        {WM_MOUSEMOVE, false},    {NIN_SELECT, true},           {WM_RBUTTONUP, false},
        {NIN_BALLOONHIDE, false}, {NIN_KEYSELECT, true},
    };
    for (const Row &row : rows) {
        activations = 0;
        // Sent: handled before SendMessageW returns.
        const auto [wParam, lParam] = parameters(row.event);
        SendMessageW(handle, shell->notificationMessage(), wParam, lParam);
        CHECK(activations == (row.activates ? 1 : 0));
        if (activations != (row.activates ? 1 : 0))
            std::printf("  event 0x%x: %d activations\n", row.event, activations);
    }

    // Explorer restarted: its new notification area starts without our icon, and says so to
    // every top-level window.
    NOTIFYICONDATAW gone = iconOf(handle);
    CHECK(Shell_NotifyIconW(NIM_DELETE, &gone));
    CHECK(!iconShown(handle));
    SendMessageW(handle, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    CHECK(iconShown(handle));

    // An icon that went without that message comes back with the next notification.
    CHECK(Shell_NotifyIconW(NIM_DELETE, &gone));
    shell->notify(QStringLiteral("Clip failed: A video"),
                  QStringLiteral("No space left on device"));
    CHECK(iconShown(handle));

    shell.reset();
    CHECK(!iconShown(handle));

    if (failures == 0)
        std::printf("PASS: notifications\n");
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
