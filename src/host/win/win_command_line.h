// The program's command-line arguments as UTF-8, read from the wide command line itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaro::win {

// UTF-8 of one UTF-16 argument. Invalid UTF-16 (an unpaired surrogate) cannot be converted and,
// like an empty argument, gives an empty string.
[[nodiscard]] std::string toUtf8(std::wstring_view text);

// The arguments of `commandLine` after the program name, split the way Windows splits them.
// Empty when the line cannot be split.
[[nodiscard]] std::vector<std::string> argumentsOf(const wchar_t *commandLine);

// The arguments of this process (GetCommandLineW) after the program name.
[[nodiscard]] std::vector<std::string> commandLineArguments();

} // namespace tessaro::win
