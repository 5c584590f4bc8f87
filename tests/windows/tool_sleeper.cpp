// A stand-in tool for the Windows tests that watch what becomes of the tools when the program
// ends: copied into a tools folder as yt-dlp.exe (and as ffmpeg.exe, ffprobe.exe, deno.exe), it
// answers the version call as the real tool does and hangs on every other call.
//
// A hanging call first starts a copy of itself (as the standalone yt-dlp.exe restarts itself as
// a child), then both sleep until killed. Each of the two appends its process id to
// "<program>.running" beside the executable once it runs, the parent last, after its child has
// written: two lines mean the whole tree is up.
//
// As the real child does, the child holds a file open in the folder of the call's --output (the
// run's work folder), without sharing its deletion: while it runs, Windows cannot remove the
// folder.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring ownPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// "yt-dlp", "ffmpeg", …: the file name without folder and ending, which says what to answer.
std::wstring toolName(const std::wstring &path) {
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.resize(dot);
    return name;
}

void printVersion(const std::wstring &name) {
    if (name == L"ffmpeg" || name == L"ffprobe") {
        std::printf("%ls version 6.0-sleeper Copyright (c) the tests\n", name.c_str());
    } else if (name == L"deno") {
        std::printf("deno 2.1.4 (stable, release, x86_64-pc-windows-msvc)\n");
    } else {
        // Today's date: the version of a yt-dlp that is never out of date.
        SYSTEMTIME now;
        GetLocalTime(&now);
        std::printf("%04u.%02u.%02u\n", now.wYear, now.wMonth, now.wDay);
    }
    std::fflush(stdout);
}

// Appends this process's id as one line; the file is opened for appending by each writer, so
// that the parent's and the child's lines never overwrite each other.
bool recordRunning(const std::wstring &program) {
    const std::wstring record = program + L".running";
    const HANDLE file =
        CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const std::string line = std::to_string(GetCurrentProcessId()) + "\n";
    DWORD written = 0;
    const bool ok = WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr) &&
                    written == line.size();
    CloseHandle(file);
    return ok;
}

// The value of --output, or nothing.
std::wstring outputOption(int argc, wchar_t **argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], L"--output") == 0)
            return argv[i + 1];
    }
    return {};
}

// Opens "sleeper.part" in the folder of `output` and keeps it open for the process's life.
bool holdPartFile(const std::wstring &output) {
    const size_t slash = output.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return false;
    const std::wstring part = output.substr(0, slash) + L"\\sleeper.part";
    return CreateFileW(part.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr) != INVALID_HANDLE_VALUE;
}

// Starts this program again with "--child" (and the call's --output) and waits until the child
// has recorded itself.
bool startChild(const std::wstring &program, const std::wstring &output) {
    std::wstring commandLine = L"\"" + program + L"\" --child";
    if (!output.empty())
        commandLine += L" --output \"" + output + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &child))
        return false;
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    const std::wstring record = program + L".running";
    // The child's line comes first; the parent's own follows it.
    for (int i = 0; i < 6000; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExW(record.c_str(), GetFileExInfoStandard, &data) &&
            data.nFileSizeLow > 0)
            return true;
        Sleep(10);
    }
    return false;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    const std::wstring program = ownPath();
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--version") == 0 || std::wcscmp(argv[i], L"-version") == 0) {
            printVersion(toolName(program));
            return 0;
        }
    }
    const bool child = argc > 1 && std::wcscmp(argv[1], L"--child") == 0;
    const std::wstring output = outputOption(argc, argv);
    if (child && !output.empty() && !holdPartFile(output)) {
        std::fprintf(stderr, "tool-sleeper: could not open a file beside %ls (error %lu)\n",
                     output.c_str(), GetLastError());
        return 3;
    }
    if (!child && !startChild(program, output)) {
        std::fprintf(stderr, "tool-sleeper: could not start its child (error %lu)\n",
                     GetLastError());
        return 3;
    }
    if (!recordRunning(program)) {
        std::fprintf(stderr, "tool-sleeper: could not record itself (error %lu)\n", GetLastError());
        return 3;
    }
    Sleep(INFINITE);
    return 0;
}
