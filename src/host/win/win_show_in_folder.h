// "Show in folder" for a finished clip: an Explorer window on its folder with the clip selected.
#pragma once

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>

namespace tessaro::win {

// The shell calls that open windows; a test hands in others.
struct FolderWindowCalls {
    decltype(&SHOpenFolderAndSelectItems) openAndSelect = &SHOpenFolderAndSelectItems;
    decltype(&ShellExecuteW) execute = &ShellExecuteW;
};

// Opens the folder of `path` with the file selected, or the folder alone where the shell cannot
// select it (the file is gone, say). False when neither opens. Either separator may be used. COM
// must be initialised on the calling thread.
[[nodiscard]] bool showInFolder(const std::wstring &path, const FolderWindowCalls &calls = {});

} // namespace tessaro::win
