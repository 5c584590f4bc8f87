// The Windows start-up pieces of the host, cross-built with mingw-w64 and run under wine: the
// command line, the identity message, the title-bar theme and the program's resources. The
// process must be started with the arguments "first arg", "ünï" and "" (see run_under_wine.sh).
#include "win_command_line.h"
#include "win_identity.h"
#include "win_title_bar.h"

#include <windows.h>

#include <cstdio>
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
    const DWORD dark = 0;
    const DWORD light = 1;

    setAppsUseLightTheme(&dark);
    lastCall = {};
    applyTitleBarTheme(window, &recordAttribute);
    CHECK(appsUseLightTheme() == false);
    CHECK(lastCall.count == 1);
    CHECK(lastCall.attribute == 20);
    CHECK(lastCall.size == 4);
    CHECK(lastCall.value == TRUE);

    setAppsUseLightTheme(&light);
    lastCall = {};
    applyTitleBarTheme(window, &recordAttribute);
    CHECK(appsUseLightTheme() == true);
    CHECK(lastCall.count == 1 && lastCall.value == FALSE);

    // Without the value the title bar is left as it is.
    setAppsUseLightTheme(nullptr);
    lastCall = {};
    applyTitleBarTheme(window, &recordAttribute);
    CHECK(!appsUseLightTheme().has_value());
    CHECK(lastCall.count == 0);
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
    utf8Conversion();
    argumentSplitting();
    ownCommandLine();
    identity();
    titleBarTheme();
    resources();
    if (failures == 0)
        std::printf("PASS: Windows start-up pieces\n");
    return failures == 0 ? 0 : 1;
}
