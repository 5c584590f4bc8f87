// The end of the desktop program on Windows, once it has shut down in order.
#pragma once

#include <cstdio>

#include <windows.h>

namespace tessaro::win {

// Ends the process with `exitCode` after flushing the C streams, without running the DLLs'
// detach routines (TerminateProcess on itself, as ExitProcess would run them).
[[noreturn]] inline void endProcess(int exitCode) {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    ExitProcess(static_cast<UINT>(exitCode)); // not reached: TerminateProcess does not return
}

} // namespace tessaro::win
