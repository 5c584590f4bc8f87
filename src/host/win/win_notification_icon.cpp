#include "win_notification_icon.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace tessaro::win {

namespace {

template <size_t capacity> void copyInto(wchar_t (&field)[capacity], std::wstring_view text) {
    const std::wstring shown = fitted(text, capacity);
    std::copy(shown.begin(), shown.end(), field);
    field[shown.size()] = L'\0';
}

// The icon resource at the size the system uses for `width` and `height`; null where it is
// missing.
HICON loadIcon(HMODULE module, LPCWSTR name, int width, int height) {
    return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, GetSystemMetrics(width),
                                         GetSystemMetrics(height), LR_DEFAULTCOLOR));
}

bool isHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

std::wstring fitted(std::wstring_view text, size_t capacity) {
    if (capacity == 0)
        return {};
    const size_t room = capacity - 1;
    if (text.size() <= room)
        return std::wstring(text);
    if (room == 0)
        return {};
    size_t kept = room - 1; // one unit for the ellipsis
    if (kept > 0 && isHighSurrogate(text[kept - 1]))
        --kept;
    return std::wstring(text.substr(0, kept)) + L'\u2026';
}

NotificationIcon::NotificationIcon(HWND window, UINT callbackMessage, HMODULE module,
                                   LPCWSTR iconName, std::wstring tip, NotifyIconCall call)
    : m_window(window), m_callbackMessage(callbackMessage), m_tip(std::move(tip)), m_call(call) {
    m_icon = loadIcon(module, iconName, SM_CXSMICON, SM_CYSMICON);
    m_largeIcon = loadIcon(module, iconName, SM_CXICON, SM_CYICON);
    m_ownsIcons = m_icon && m_largeIcon;
    if (!m_ownsIcons) {
        if (m_icon)
            DestroyIcon(m_icon);
        if (m_largeIcon)
            DestroyIcon(m_largeIcon);
        // Shared by the system: never destroyed.
        m_icon = m_largeIcon = LoadIconW(nullptr, IDI_APPLICATION);
    }
}

NotificationIcon::~NotificationIcon() {
    remove();
    if (m_ownsIcons) {
        DestroyIcon(m_icon);
        DestroyIcon(m_largeIcon);
    }
}

bool NotificationIcon::show(std::wstring_view title, std::wstring_view text) {
    // The shell takes a balloon without text for the removal of the one shown: a lone title
    // becomes the text.
    if (text.empty())
        std::swap(title, text);
    if (text.empty())
        return false;
    if (!m_added && !add())
        return false;
    NOTIFYICONDATAW balloon = data(NIF_INFO);
    copyInto(balloon.szInfoTitle, title);
    copyInto(balloon.szInfo, text);
    // The program's own icon, large; nothing while the user has asked for quiet (Focus assist,
    // the first hour after sign-in, a presentation).
    balloon.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON | NIIF_RESPECT_QUIET_TIME;
    balloon.hBalloonIcon = m_largeIcon;
    if (m_call(NIM_MODIFY, &balloon))
        return true;
    // The icon went with a notification area that has gone (Explorer restarted before its
    // message reached us): once more with the icon added to the new one.
    m_added = false;
    return add() && m_call(NIM_MODIFY, &balloon);
}

void NotificationIcon::restore() {
    if (!m_added)
        return;
    m_added = false;
    add();
}

bool NotificationIcon::isActivation(WPARAM wParam, LPARAM lParam) const {
    const UINT event = m_version4 ? LOWORD(lParam) : UINT(lParam);
    const UINT icon = m_version4 ? HIWORD(lParam) : UINT(wParam);
    if (icon != id)
        return false;
    switch (event) {
    case NIN_BALLOONUSERCLICK:
    case NIN_SELECT:
    case NIN_KEYSELECT:
        return true;
    case WM_LBUTTONUP:
        // Version 4 follows a click with NIN_SELECT; only older shells end it here.
        return !m_version4;
    default:
        return false;
    }
}

NOTIFYICONDATAW NotificationIcon::data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_window;
    data.uID = id;
    data.uFlags = flags;
    data.uCallbackMessage = m_callbackMessage;
    data.hIcon = m_icon;
    copyInto(data.szTip, m_tip);
    return data;
}

bool NotificationIcon::add() {
    NOTIFYICONDATAW icon = data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    if (!m_call(NIM_ADD, &icon))
        return false;
    m_added = true;
    icon.uVersion = NOTIFYICON_VERSION_4;
    m_version4 = m_call(NIM_SETVERSION, &icon) != FALSE;
    return true;
}

void NotificationIcon::remove() {
    if (!m_added)
        return;
    NOTIFYICONDATAW icon = data(0);
    m_call(NIM_DELETE, &icon);
    m_added = false;
}

} // namespace tessaro::win
