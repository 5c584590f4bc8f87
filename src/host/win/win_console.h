// Diagnostic output on Windows: the console of the command prompt that started the program, or a
// console of its own while a debugger is attached. A program started normally has none.
#pragma once

namespace tessaro::win {

// AttachConsole to the parent process; failing that, a debug console when a debugger is present.
void attachConsole();

// AllocConsole and point standard output and error at it.
void openDebugConsole();

} // namespace tessaro::win
