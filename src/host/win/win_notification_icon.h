// A notification a Windows user sees: a balloon from the program's icon in the notification area.
// Windows 10 and 11 show the balloon as a toast attributed to the program and keep it in the
// notification centre, without the WinRT toast API.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>

namespace tessaro::win {

// `text` as it fits a field of `capacity` UTF-16 units with its terminating NUL: a longer text
// is cut short with an ellipsis, never between the halves of a surrogate pair.
[[nodiscard]] std::wstring fitted(std::wstring_view text, size_t capacity);

// The shell's call; a test hands in another.
using NotifyIconCall = decltype(&Shell_NotifyIconW);

// The program's icon in the notification area, shown from the first balloon on and removed when
// this object goes. Its messages go to a window of the caller's as `callbackMessage`; the window
// hands them to isActivation(). Lives on the thread that owns the window.
class NotificationIcon {
public:
    // The icon's number among the window's notification-area icons.
    static constexpr UINT id = 1;

    // `iconName` is an icon resource of `module` (the program's own: 101), shown small in the
    // notification area and large in the balloon; Windows' stock application icon stands in
    // where the resource is missing. `tip` is the icon's tooltip.
    NotificationIcon(HWND window, UINT callbackMessage, HMODULE module, LPCWSTR iconName,
                     std::wstring tip, NotifyIconCall call = &Shell_NotifyIconW);
    ~NotificationIcon();
    NotificationIcon(const NotificationIcon &) = delete;
    NotificationIcon &operator=(const NotificationIcon &) = delete;

    // Shows a balloon with `title` over `text`, both plain text, adding the icon first where it
    // is not there. False when the shell refuses (no notification area, say).
    bool show(std::wstring_view title, std::wstring_view text);

    // Adds the icon again after Explorer restarted (the "TaskbarCreated" message), when it was
    // there before: a new notification area starts without it.
    void restore();

    // Whether a callback message with these parameters is the user choosing the notification: a
    // click on the balloon, or on the icon with the mouse or the keyboard.
    [[nodiscard]] bool isActivation(WPARAM wParam, LPARAM lParam) const;

private:
    [[nodiscard]] NOTIFYICONDATAW data(UINT flags) const;
    bool add();
    void remove();

    HWND m_window;
    UINT m_callbackMessage;
    HICON m_icon = nullptr;
    HICON m_largeIcon = nullptr;
    bool m_ownsIcons = false;
    std::wstring m_tip;
    NotifyIconCall m_call;
    bool m_added = false;
    // Whether the shell took NOTIFYICON_VERSION_4, which packs the event into the low word of
    // the message's lParam; older versions pass the event as lParam itself.
    bool m_version4 = false;
};

} // namespace tessaro::win
