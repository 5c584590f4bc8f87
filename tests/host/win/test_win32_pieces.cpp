// The Windows pieces of the host, cross-built with mingw-w64 and run under wine: the command line,
// the identity message, the title-bar theme, the taskbar progress, "show in folder", the
// notification icon and the program's resources. The process must be started with the arguments
// "first arg", "ünï" and "" (see run_under_wine.sh).
#include "win_com.h"
#include "win_command_line.h"
#include "win_identity.h"
#include "win_notification_icon.h"
#include "win_show_in_folder.h"
#include "win_taskbar.h"
#include "win_title_bar.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const char *what, int line) {
    if (!ok) {
        ++failures;
        std::printf("FAIL line %d: %s\n", line, what);
    }
}
#define CHECK(condition) check((condition), #condition, __LINE__)
// In a table: names the row that failed.
#define CHECK_ROW(condition, row)                                                                  \
    check((condition), (std::string(#condition) + " [row " + std::to_string(row) + "]").c_str(),   \
          __LINE__)

using Strings = std::vector<std::string>;
using namespace tessaro::win;

void utf8Conversion() {
    struct Row {
        const wchar_t *text;
        std::string expected;
    };
    const Row rows[] = {
        {L"", ""},
        {L"plain", "plain"},
        {L"\u00fcn\u00ef \u65e5\u672c", "\xc3\xbcn\xc3\xaf \xe6\x97\xa5\xe6\x9c\xac"},
        {L"\xD83D\xDE00", "\xf0\x9f\x98\x80"}, // a surrogate pair is one character
        {L"a\xD800"
         L"b",
         ""},                   // unpaired high surrogate
        {L"\xDC00", ""},        // unpaired low surrogate
        {L"x\xDE00\xD83D", ""}, // a pair in the wrong order
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        CHECK_ROW(toUtf8(rows[i].text) == rows[i].expected, i);
}

void argumentSplitting() {
    struct Row {
        const wchar_t *line;
        Strings expected;
    };
    const Row rows[] = {
        {L"tessaro.exe", {}},
        {L"\"C:\\Program Files\\Tessaro\\tessaro.exe\" --flag", {"--flag"}},
        {L"tessaro.exe a \"b c\" \"\"", {"a", "b c", ""}},
        {L"tessaro.exe ok \xD800 next", {"ok", "", "next"}},
        {L"tessaro.exe \"quote \\\"inside\\\"\"", {"quote \"inside\""}},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        CHECK_ROW(argumentsOf(rows[i].line) == rows[i].expected, i);
}

void ownCommandLine() {
    CHECK(commandLineArguments() == (Strings{"first arg", "\xc3\xbcn\xc3\xaf", ""}));
}

void identity() {
    CHECK(identityFailureText(E_INVALIDARG) ==
          L"Could not initialize the Windows application identity com.morvane.tessaro. "
          L"HRESULT: -2147024809");
    CHECK(identityFailureText(S_OK).ends_with(L"HRESULT: 0"));
    CHECK(setApplicationIdentity());
}

struct AttributeCall {
    int count = 0;
    DWORD attribute = 0;
    DWORD size = 0;
    BOOL value = -1;
};
AttributeCall lastCall;

HRESULT WINAPI recordAttribute(HWND, DWORD attribute, LPCVOID data, DWORD size) {
    ++lastCall.count;
    lastCall.attribute = attribute;
    lastCall.size = size;
    lastCall.value = *static_cast<const BOOL *>(data);
    return S_OK;
}

const wchar_t personalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void setAppsUseLightTheme(const DWORD *value) {
    if (value)
        RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", REG_DWORD, value,
                        sizeof(*value));
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme");
}

void titleBarTheme() {
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    const DWORD darkApps = 0;
    const DWORD lightApps = 1;
    using enum TitleBarTheme;
    struct Row {
        TitleBarTheme chosen;
        const DWORD *appsUseLightTheme; // none: the value is missing
        std::optional<BOOL> dark;       // none: the title bar is left as it is
    };
    const Row rows[] = {
        {system, &lightApps, FALSE}, {system, &darkApps, TRUE}, {system, nullptr, std::nullopt},
        {light, &lightApps, FALSE},  {light, &darkApps, FALSE}, {light, nullptr, FALSE},
        {dark, &lightApps, TRUE},    {dark, &darkApps, TRUE},   {dark, nullptr, TRUE},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        setAppsUseLightTheme(row.appsUseLightTheme);
        CHECK_ROW(
            appsUseLightTheme() ==
                (row.appsUseLightTheme ? std::optional(*row.appsUseLightTheme != 0) : std::nullopt),
            i);
        lastCall = {};
        applyTitleBarTheme(window, row.chosen, &recordAttribute);
        CHECK_ROW(lastCall.count == (row.dark ? 1 : 0), i);
        if (row.dark && lastCall.count == 1) {
            CHECK_ROW(lastCall.attribute == 20 && lastCall.size == 4, i);
            CHECK_ROW(lastCall.value == *row.dark, i);
        }
    }
}

// Records the taskbar calls of the window it expects, as text.
class FakeTaskbar : public ITaskbarList3 {
public:
    FakeTaskbar(HWND window, HRESULT initResult) : m_window(window), m_initResult(initResult) {}

    std::vector<std::string> calls;
    ULONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override {
        if (id == IID_IUnknown || id == IID_ITaskbarList || id == IID_ITaskbarList2 ||
            id == IID_ITaskbarList3) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE HrInit() override {
        calls.push_back("init");
        return m_initResult;
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND window, TBPFLAG flag) override {
        const char *names[] = {"none", "indeterminate", "normal"};
        record(window, "state " + std::string(flag <= TBPF_NORMAL ? names[flag] : "other"));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND window, ULONGLONG done,
                                               ULONGLONG total) override {
        record(window, "value " + std::to_string(done) + "/" + std::to_string(total));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override {
        return unexpected();
    }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override {
        return unexpected();
    }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override {
        return unexpected();
    }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return unexpected(); }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT *) override { return unexpected(); }

private:
    void record(HWND window, std::string call) {
        calls.push_back(window == m_window ? std::move(call) : "another window");
    }
    HRESULT unexpected() {
        calls.push_back("unexpected");
        return E_NOTIMPL;
    }

    HWND m_window;
    HRESULT m_initResult;
};

void taskbarProgress() {
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x5678));
    struct Step {
        enum { show, clear, reapply } action;
        std::optional<double> fraction = std::nullopt;
    };
    const Step unknown{Step::show};
    const Step clear{Step::clear};
    const Step reapply{Step::reapply};
    const auto done = [](double fraction) { return Step{Step::show, fraction}; };
    struct Row {
        std::vector<Step> steps;
        std::vector<std::string> calls; // after "init"
        HRESULT initResult = S_OK;
    };
    const Row rows[] = {
        {{}, {}},
        {{done(0.5)}, {"state normal", "value 500/1000"}},
        {{done(0.25), done(0.25)}, {"state normal", "value 250/1000"}},
        {{done(0.2), done(0.3)}, {"state normal", "value 200/1000", "value 300/1000"}},
        // Advances too small to show are not sent.
        {{done(0.5), done(0.5004)}, {"state normal", "value 500/1000"}},
        {{done(0.0006)}, {"state normal", "value 1/1000"}},
        {{done(-0.5), done(1.5)}, {"state normal", "value 0/1000", "value 1000/1000"}},
        {{unknown, unknown}, {"state indeterminate"}},
        {{done(std::nan(""))}, {"state indeterminate"}},
        {{done(0.5), unknown, done(0.5)},
         {"state normal", "value 500/1000", "state indeterminate", "state normal",
          "value 500/1000"}},
        // A new window's button shows no progress already.
        {{clear}, {}},
        {{done(0.5), clear, clear}, {"state normal", "value 500/1000", "state none"}},
        {{unknown, clear}, {"state indeterminate", "state none"}},
        {{reapply}, {}},
        {{done(0.7), reapply, reapply},
         {"state normal", "value 700/1000", "state normal", "value 700/1000", "state normal",
          "value 700/1000"}},
        {{unknown, reapply}, {"state indeterminate", "state indeterminate"}},
        {{done(0.7), clear, reapply}, {"state normal", "value 700/1000", "state none"}},
        // A taskbar that fails to start is not used.
        {{done(0.5), unknown, reapply, clear}, {}, E_FAIL},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        FakeTaskbar fake(window, rows[i].initResult);
        {
            TaskbarProgress progress(window, &fake);
            for (const Step &step : rows[i].steps) {
                switch (step.action) {
                case Step::show:
                    progress.show(step.fraction);
                    break;
                case Step::clear:
                    progress.clear();
                    break;
                case Step::reapply:
                    progress.reapply();
                    break;
                }
            }
        }
        std::vector<std::string> expected{"init"};
        expected.insert(expected.end(), rows[i].calls.begin(), rows[i].calls.end());
        CHECK_ROW(fake.calls == expected, i);
        if (fake.calls != expected) {
            for (const std::string &call : fake.calls)
                std::printf("  %s\n", call.c_str());
        }
        CHECK_ROW(fake.references == 1, i);
    }

    // The shell's own taskbar list, whatever wine makes of it, must neither crash nor throw. The
    // window is message-only so that the test needs no display; it has no button either.
    const HWND own = CreateWindowExW(0, L"STATIC", L"taskbar", 0, 0, 0, 10, 10, HWND_MESSAGE,
                                     nullptr, nullptr, nullptr);
    CHECK(own != nullptr);
    TaskbarProgress real(own);
    real.show(0.5);
    real.show(std::nullopt);
    real.reapply();
    real.clear();
    DestroyWindow(own);
}

struct FolderWindowCall {
    int selects = 0;
    std::wstring selected;
    int opens = 0;
    std::wstring verb;
    std::wstring opened;
};
FolderWindowCall folderCall;
HRESULT selectResult = S_OK;
INT_PTR executeResult = 33;

HRESULT WINAPI recordSelect(PCIDLIST_ABSOLUTE list, UINT count, PCUITEMID_CHILD_ARRAY,
                            DWORD flags) {
    ++folderCall.selects;
    wchar_t path[MAX_PATH] = L"";
    if (count != 0 || flags != 0 || !SHGetPathFromIDListW(list, path))
        folderCall.selected = L"(not the item list of a path)";
    else
        folderCall.selected = path;
    return selectResult;
}

HINSTANCE WINAPI recordExecute(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    ++folderCall.opens;
    folderCall.verb = verb ? verb : L"(none)";
    folderCall.opened = file ? file : L"(none)";
    return reinterpret_cast<HINSTANCE>(executeResult);
}

std::wstring withForwardSlashes(std::wstring path) {
    for (wchar_t &c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

void showingInFolder() {
    wchar_t temp[MAX_PATH];
    GetLongPathNameW(_wgetenv(L"TEMP"), temp, MAX_PATH);
    const std::wstring folder = std::wstring(temp) + L"\\Tessaro \u00fcn\u00ef";
    const std::wstring clip = folder + L"\\\u65e5\u672c clip.mkv";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::ofstream(clip.c_str()) << "clip";

    const std::wstring gone = L"C:\\Clips\\\u00fcn\u00ef \u65e5\u672c.mkv";
    const HRESULT failed = E_FAIL;
    const INT_PTR notFound = SE_ERR_FNF;
    struct Row {
        std::wstring path;
        HRESULT selectResult;
        INT_PTR executeResult;
        bool shown;
        std::wstring selected; // empty: no selecting window was asked for
        std::wstring opened;   // empty: no folder window was asked for
    };
    const Row rows[] = {
        {clip, S_OK, 33, true, clip, L""},
        {withForwardSlashes(clip), S_OK, 33, true, clip, L""},
        {clip, failed, 33, true, clip, folder},
        {clip, failed, notFound, false, clip, folder},
        // A file that is gone cannot be selected; its folder may still be there.
        {gone, S_OK, 33, true, L"", L"C:\\Clips"},
        {withForwardSlashes(gone), S_OK, 33, true, L"", L"C:\\Clips"},
        {gone, S_OK, notFound, false, L"", L"C:\\Clips"},
        {L"C:\\gone.mkv", S_OK, 33, true, L"", L"C:\\"},
        {L"", S_OK, 33, false, L"", L""},
    };
    const FolderWindowCalls calls{&recordSelect, &recordExecute};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        folderCall = {};
        selectResult = row.selectResult;
        executeResult = row.executeResult;
        CHECK_ROW(showInFolder(row.path, calls) == row.shown, i);
        CHECK_ROW(folderCall.selects == (row.selected.empty() ? 0 : 1), i);
        CHECK_ROW(folderCall.selected == row.selected, i);
        CHECK_ROW(folderCall.opens == (row.opened.empty() ? 0 : 1), i);
        CHECK_ROW(folderCall.opened == row.opened, i);
        if (folderCall.opens == 1)
            CHECK_ROW(folderCall.verb == L"open", i);
    }
    DeleteFileW(clip.c_str());
    RemoveDirectoryW(folder.c_str());
}

void fittingTexts() {
    const std::wstring sixtyThree(63, L'a');
    struct Row {
        std::wstring text;
        size_t capacity;
        std::wstring expected;
    };
    const Row rows[] = {
        {L"", 64, L""},
        {L"Clip saved", 64, L"Clip saved"},
        {sixtyThree, 64, sixtyThree},
        {sixtyThree + L"b", 64, std::wstring(62, L'a') + L"\u2026"},
        {L"abcd", 4, L"ab\u2026"},
        // A cut through a surrogate pair takes the whole pair.
        {std::wstring(61, L'a') + L"\xD83D\xDE00" + L"bb", 64, std::wstring(61, L'a') + L"\u2026"},
        {std::wstring(60, L'a') + L"\xD83D\xDE00" + L"bb", 64,
         std::wstring(60, L'a') + L"\xD83D\xDE00\u2026"},
        {L"ab", 2, L"\u2026"},
        {L"ab", 1, L""},
        {L"ab", 0, L""},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        CHECK_ROW(fitted(rows[i].text, rows[i].capacity) == rows[i].expected, i);
}

// Shell_NotifyIconW as the tests script it: each call recorded, the answers taken in turn (yes
// when none is left).
struct NotifyCall {
    DWORD message;
    NOTIFYICONDATAW data;
};
std::vector<NotifyCall> notifyCalls;
std::deque<BOOL> notifyAnswers;

BOOL WINAPI recordNotify(DWORD message, PNOTIFYICONDATAW data) {
    notifyCalls.push_back({message, *data});
    if (notifyAnswers.empty())
        return TRUE;
    const BOOL answer = notifyAnswers.front();
    notifyAnswers.pop_front();
    return answer;
}

std::string describe(const NotifyCall &call) {
    switch (call.message) {
    case NIM_ADD:
        return "add";
    case NIM_SETVERSION:
        return "version " + std::to_string(call.data.uVersion);
    case NIM_MODIFY:
        return "balloon " + toUtf8(call.data.szInfoTitle) + " / " + toUtf8(call.data.szInfo);
    case NIM_DELETE:
        return "delete";
    default:
        return "other";
    }
}

void notificationIcon() {
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x9abc));
    const UINT message = WM_APP + 7;
    const HMODULE module = GetModuleHandleW(nullptr);
    const std::wstring longTitle(100, L't');
    const std::string shortenedTitle = std::string(62, 't') + "\xe2\x80\xa6";
    const std::wstring longText(300, L'x');
    const std::string shortenedText = std::string(254, 'x') + "\xe2\x80\xa6";
    struct Step {
        enum { show, restore } action;
        std::wstring title;
        std::wstring text;
        bool shown = true;
    };
    const auto show = [](std::wstring title, std::wstring text, bool shown = true) {
        return Step{Step::show, std::move(title), std::move(text), shown};
    };
    const Step restore{Step::restore, L"", L""};
    struct Row {
        std::vector<Step> steps;
        std::deque<BOOL> answers;
        std::vector<std::string> calls; // the destructor's included
    };
    const Row rows[] = {
        {{}, {}, {}},
        {{restore}, {}, {}},
        {{show(L"Clip saved: \u00fcn\u00ef", L"clip.mkv")},
         {},
         {"add", "version 4", "balloon Clip saved: \xc3\xbcn\xc3\xaf / clip.mkv", "delete"}},
        {{show(L"Clip saved: a", L"a.mkv"), show(L"Clip failed: b", L"No space left")},
         {},
         {"add", "version 4", "balloon Clip saved: a / a.mkv",
          "balloon Clip failed: b / No space left", "delete"}},
        // A balloon without text is the removal of the one shown: the title becomes the text.
        {{show(L"Clip failed: a", L"")},
         {},
         {"add", "version 4", "balloon  / Clip failed: a", "delete"}},
        {{show(L"", L"", false)}, {}, {}},
        {{show(longTitle, longText)},
         {},
         {"add", "version 4", "balloon " + shortenedTitle + " / " + shortenedText, "delete"}},
        // No notification area: nothing shown, nothing to remove.
        {{show(L"a", L"b", false)}, {FALSE}, {"add"}},
        // An older shell without version 4 still shows the balloon.
        {{show(L"a", L"b")}, {TRUE, FALSE}, {"add", "version 4", "balloon a / b", "delete"}},
        // The icon went with Explorer: added again once, then the balloon.
        {{show(L"a", L"b"), show(L"c", L"d")},
         {TRUE, TRUE, TRUE, FALSE},
         {"add", "version 4", "balloon a / b", "balloon c / d", "add", "version 4", "balloon c / d",
          "delete"}},
        {{show(L"a", L"b"), show(L"c", L"d", false)},
         {TRUE, TRUE, TRUE, FALSE, FALSE},
         {"add", "version 4", "balloon a / b", "balloon c / d", "add"}},
        // A new notification area gets the icon again, once it was there.
        {{show(L"a", L"b"), restore, show(L"c", L"d")},
         {},
         {"add", "version 4", "balloon a / b", "add", "version 4", "balloon c / d", "delete"}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        notifyCalls.clear();
        notifyAnswers = rows[i].answers;
        {
            NotificationIcon icon(window, message, module, MAKEINTRESOURCEW(101), L"Tessaro!",
                                  &recordNotify);
            for (const Step &step : rows[i].steps) {
                if (step.action == Step::show)
                    CHECK_ROW(icon.show(step.title, step.text) == step.shown, i);
                else
                    icon.restore();
            }
        }
        std::vector<std::string> described;
        for (const NotifyCall &call : notifyCalls)
            described.push_back(describe(call));
        CHECK_ROW(described == rows[i].calls, i);
        if (described != rows[i].calls) {
            for (const std::string &call : described)
                std::printf("  %s\n", call.c_str());
        }
        // Every call names our icon; the additions say how it looks and where its events go;
        // the balloons show the program's icon, large, outside quiet hours.
        for (const NotifyCall &call : notifyCalls) {
            const NOTIFYICONDATAW &data = call.data;
            CHECK_ROW(data.cbSize == sizeof(NOTIFYICONDATAW), i);
            CHECK_ROW(data.hWnd == window && data.uID == NotificationIcon::id, i);
            if (call.message == NIM_ADD) {
                CHECK_ROW(data.uFlags == (NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP), i);
                CHECK_ROW(data.uCallbackMessage == message, i);
                CHECK_ROW(data.hIcon != nullptr, i);
                CHECK_ROW(std::wstring(data.szTip) == L"Tessaro!", i);
            }
            if (call.message == NIM_MODIFY) {
                CHECK_ROW(data.uFlags == NIF_INFO, i);
                CHECK_ROW(
                    data.dwInfoFlags == (NIIF_USER | NIIF_LARGE_ICON | NIIF_RESPECT_QUIET_TIME), i);
                CHECK_ROW(data.hBalloonIcon != nullptr, i);
            }
        }
    }

    // The icon's events that bring the window back, with the shell's version 4 (the event and
    // the icon in lParam) and without it (the event as lParam, the icon as wParam).
    struct Event {
        bool version4;
        WPARAM wParam;
        LPARAM lParam;
        bool activates;
    };
    const auto v4 = [](UINT event, UINT icon, bool activates) {
        return Event{true, MAKEWPARAM(20, 30), MAKELPARAM(event, icon), activates};
    };
    const auto old = [](UINT event, UINT icon, bool activates) {
        return Event{false, icon, LPARAM(event), activates};
    };
    const Event events[] = {
        v4(NIN_BALLOONUSERCLICK, 1, true),  v4(NIN_SELECT, 1, true),
        v4(NIN_KEYSELECT, 1, true),         v4(WM_LBUTTONUP, 1, false),
        v4(NIN_BALLOONTIMEOUT, 1, false),   v4(NIN_BALLOONSHOW, 1, false),
        v4(WM_MOUSEMOVE, 1, false),         v4(WM_CONTEXTMENU, 1, false),
        v4(NIN_BALLOONUSERCLICK, 2, false), old(NIN_BALLOONUSERCLICK, 1, true),
        old(WM_LBUTTONUP, 1, true),         old(NIN_SELECT, 1, true),
        old(WM_RBUTTONUP, 1, false),        old(WM_MOUSEMOVE, 1, false),
        old(WM_LBUTTONUP, 2, false),
    };
    for (size_t i = 0; i < std::size(events); ++i) {
        notifyCalls.clear();
        notifyAnswers = {TRUE, events[i].version4 ? TRUE : FALSE};
        NotificationIcon icon(window, message, module, MAKEINTRESOURCEW(101), L"Tessaro!",
                              &recordNotify);
        icon.show(L"a", L"b");
        CHECK_ROW(icon.isActivation(events[i].wParam, events[i].lParam) == events[i].activates, i);
    }

    // Without the icon resource the stock application icon stands in.
    notifyCalls.clear();
    notifyAnswers.clear();
    {
        NotificationIcon icon(window, message, module, MAKEINTRESOURCEW(4321), L"Tessaro!",
                              &recordNotify);
        CHECK(icon.show(L"a", L"b"));
    }
    CHECK(!notifyCalls.empty() &&
          notifyCalls.front().data.hIcon == LoadIconW(nullptr, IDI_APPLICATION));

    // The shell's own notification area, whatever wine makes of it, must not crash. (That the
    // icon goes with the object is the scripted calls' "delete" above: what wine's shell answers
    // for an icon it no longer has depends on whether its tray is up, so it proves nothing here.)
    const HWND own = CreateWindowExW(0, L"STATIC", L"notifications", 0, 0, 0, 10, 10, HWND_MESSAGE,
                                     nullptr, nullptr, nullptr);
    CHECK(own != nullptr);
    {
        NotificationIcon real(own, message, module, MAKEINTRESOURCEW(101), L"Tessaro!");
        real.show(L"Clip saved: a", L"a.mkv");
        real.restore();
    }
    DestroyWindow(own);
}

#pragma pack(push, 2)
struct IconDirEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
struct IconDir {
    WORD reserved, type, count;
    IconDirEntry entries[1];
};
#pragma pack(pop)

std::string resourceText(LPCWSTR name, LPCWSTR type) {
    const HRSRC found = FindResourceW(nullptr, name, type);
    if (!found)
        return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    return std::string(static_cast<const char *>(LockResource(loaded)),
                       SizeofResource(nullptr, found));
}

std::wstring versionString(const std::vector<char> &info, const wchar_t *name) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    return std::wstring(static_cast<const wchar_t *>(value), length - 1);
}

// The icon group `name`: seven 32-bit images, 256 down to 16 pixels, that Windows can load.
void iconGroup(LPCWSTR name, const char *label) {
    const HRSRC group = FindResourceW(nullptr, name, RT_GROUP_ICON);
    check(group != nullptr, label, __LINE__);
    if (!group)
        return;
    const auto *dir = static_cast<const IconDir *>(LockResource(LoadResource(nullptr, group)));
    check(dir->count == 7, label, __LINE__);
    const int sizes[] = {256, 128, 64, 48, 32, 24, 16};
    for (int i = 0; i < 7 && i < dir->count; ++i) {
        const IconDirEntry &entry = dir->entries[i];
        check((entry.width == 0 ? 256 : entry.width) == sizes[i], label, __LINE__);
        check(entry.bitCount == 32, label, __LINE__);
    }
    check(LoadIconW(GetModuleHandleW(nullptr), name) != nullptr, label, __LINE__);
}

void resources() {
    iconGroup(MAKEINTRESOURCEW(101), "icon 101");
    // Qt's window class takes this one; without it the title bar and taskbar show the stock icon.
    iconGroup(L"IDI_ICON1", "icon IDI_ICON1");

    const std::string manifest = resourceText(MAKEINTRESOURCEW(1), RT_MANIFEST);
    CHECK(manifest.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos);
    CHECK(manifest.find(">PerMonitorV2<") != std::string::npos);
    CHECK(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos);

    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    CHECK(size > 0);
    std::vector<char> info(size);
    CHECK(GetFileVersionInfoW(path, 0, size, info.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedLength = 0;
    CHECK(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedLength));
    if (fixed) {
        CHECK(fixed->dwFileVersionMS == MAKELONG(5, 0) && fixed->dwFileVersionLS == MAKELONG(1, 0));
        CHECK(fixed->dwProductVersionMS == MAKELONG(5, 0) &&
              fixed->dwProductVersionLS == MAKELONG(1, 0));
    }
    CHECK(versionString(info, L"FileVersion") == L"0.5.0-beta+1");
    CHECK(versionString(info, L"ProductVersion") == L"0.5.0-beta+1");
    CHECK(versionString(info, L"ProductName") == L"Tessaro!");
    CHECK(versionString(info, L"FileDescription") ==
          L"Tessaro! \u2013 Paste a Link. Grab Your Clip.");
    CHECK(versionString(info, L"InternalName") == L"tessaro");
    CHECK(versionString(info, L"OriginalFilename") == L"tessaro.exe");
    CHECK(
        versionString(info, L"Comments")
            .starts_with(
                L"The quickest way to extract and download any section of a video from a link. "));
    CHECK(versionString(info, L"Comments").ends_with(L"all at once!"));
    CHECK(!versionString(info, L"CompanyName").empty());
    CHECK(!versionString(info, L"LegalCopyright").empty());
    CHECK(!versionString(info, L"WebSite").empty());
}

} // namespace

int main() {
    const ComApartment com;
    utf8Conversion();
    argumentSplitting();
    ownCommandLine();
    identity();
    titleBarTheme();
    taskbarProgress();
    showingInFolder();
    fittingTexts();
    notificationIcon();
    resources();
    if (failures == 0)
        std::printf("PASS: Windows pieces\n");
    return failures == 0 ? 0 : 1;
}
