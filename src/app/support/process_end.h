// The end of a program built on the library, on Windows, once it has shut down in order.
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <cstdio>

#include <windows.h>

namespace tessaro {

// Ends the process with `exitCode` after flushing the C streams, without running the DLLs'
// detach routines (TerminateProcess on itself, as ExitProcess would run them). At an exit,
// Windows first ends every other thread wherever it is (Qt's pipe readers in the system thread
// pool, the thread pool's workers) and then runs that teardown, in which the MinGW C++ run-time
// and thread library take locks: one held by a thread that was ended waits for ever.
[[noreturn]] inline void endProcess(int exitCode) {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    ExitProcess(static_cast<UINT>(exitCode)); // not reached: TerminateProcess does not return
}

} // namespace tessaro
#endif
