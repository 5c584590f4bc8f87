#include "win_show_in_folder.h"

#include <filesystem>
#include <memory>
#include <type_traits>

namespace tessaro::win {

namespace {

struct IdListFree {
    void operator()(void *list) const { CoTaskMemFree(list); }
};
using IdList = std::unique_ptr<std::remove_pointer_t<PIDLIST_ABSOLUTE>, IdListFree>;

} // namespace

bool showInFolder(const std::wstring &path, const FolderWindowCalls &calls) {
    // The shell parses an empty name as the desktop.
    if (path.empty())
        return false;
    // Qt hands over paths with forward slashes; the shell's parser takes only backslashes.
    const std::filesystem::path file = std::filesystem::path(path).make_preferred();
    PIDLIST_ABSOLUTE parsed = nullptr;
    if (SUCCEEDED(SHParseDisplayName(file.c_str(), nullptr, &parsed, 0, nullptr))) {
        const IdList item(parsed);
        // With no child items the shell selects the item that the list itself names.
        if (SUCCEEDED(calls.openAndSelect(item.get(), 0, nullptr, 0)))
            return true;
    }
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        return false;
    const HINSTANCE opened =
        calls.execute(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute's old convention: values above 32 mean success.
    return reinterpret_cast<INT_PTR>(opened) > 32;
}

} // namespace tessaro::win
