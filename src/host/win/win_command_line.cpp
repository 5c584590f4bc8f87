#include "win_command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <climits>

namespace tessaro::win {

std::string toUtf8(std::wstring_view text) {
    if (text.empty() || text.size() > static_cast<size_t>(INT_MAX))
        return {};
    const int wideLength = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), wideLength,
                                           nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), wideLength,
                                            utf8.data(), length, nullptr, nullptr);
    if (written <= 0)
        return {};
    utf8.resize(static_cast<size_t>(written));
    return utf8;
}

std::vector<std::string> argumentsOf(const wchar_t *commandLine) {
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return {};
    std::vector<std::string> utf8;
    for (int i = 1; i < count; ++i)
        utf8.push_back(toUtf8(arguments[i]));
    LocalFree(arguments);
    return utf8;
}

std::vector<std::string> commandLineArguments() {
    return argumentsOf(GetCommandLineW());
}

} // namespace tessaro::win
