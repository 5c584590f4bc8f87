// The Windows application identity (AppUserModelID) that the taskbar groups the program's windows
// by.
#pragma once

#include "support/application_id.h"

#include <windows.h>

#include <string>

namespace tessaro::win {

inline constexpr wchar_t applicationUserModelId[] = L"" TESSARO_APPLICATION_ID;

// The text of the start-up error box for a failed HRESULT, the code as a signed decimal number.
[[nodiscard]] std::wstring identityFailureText(HRESULT result);

// Sets the identity. On failure shows the start-up error box and returns false once it is closed;
// the program then exits with code 1 before any window exists.
[[nodiscard]] bool setApplicationIdentity();

} // namespace tessaro::win
