// Looks at a top-level window of another program as Windows itself would, for the wine tests:
//   window_probe.exe TITLE minimum   prints the minimum tracking size the window answers to
//                                    WM_GETMINMAXINFO, as "WIDTHxHEIGHT"
//   window_probe.exe TITLE size      prints the outer size of the window, as "WIDTHxHEIGHT"
//   window_probe.exe TITLE close     posts WM_CLOSE, as the close button does
// The window is the visible top-level window with exactly that title; exit status 2 when there is
// none.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
    const wchar_t *title;
    HWND found = nullptr;
};

BOOL CALLBACK visitWindow(HWND window, LPARAM data) {
    auto *search = reinterpret_cast<Search *>(data);
    std::wstring title(GetWindowTextLengthW(window) + 1, L'\0');
    title.resize(GetWindowTextW(window, title.data(), int(title.size())));
    if (IsWindowVisible(window) && title == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: window_probe.exe TITLE minimum|size|close\n");
        return 64;
    }
    Search search{argv[1]};
    EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&search));
    const HWND window = search.found;
    if (!window) {
        std::fwprintf(stderr, L"no window titled \"%ls\"\n", argv[1]);
        return 2;
    }
    const wchar_t *what = argv[2];
    if (std::wcscmp(what, L"minimum") == 0) {
        // The message carries a pointer, so it is answered only inside the window's process:
        // SendMessage marshals MINMAXINFO for this system message across processes.
        MINMAXINFO info = {};
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        std::printf("%ldx%ld\n", info.ptMinTrackSize.x, info.ptMinTrackSize.y);
        return 0;
    }
    if (std::wcscmp(what, L"size") == 0) {
        RECT rect = {};
        GetWindowRect(window, &rect);
        std::printf("%ldx%ld\n", rect.right - rect.left, rect.bottom - rect.top);
        return 0;
    }
    if (std::wcscmp(what, L"close") == 0)
        return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    std::fwprintf(stderr, L"unknown request %ls\n", what);
    return 64;
}
