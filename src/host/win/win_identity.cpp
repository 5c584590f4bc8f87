#include "win_identity.h"

#include <shobjidl.h>

namespace tessaro::win {

std::wstring identityFailureText(HRESULT result) {
    return L"Could not initialize the Windows application "
           L"identity " TESSARO_APPLICATION_ID L". HRESULT: " +
           std::to_wstring(static_cast<long>(result));
}

bool setApplicationIdentity() {
    const HRESULT result = SetCurrentProcessExplicitAppUserModelID(applicationUserModelId);
    if (FAILED(result)) {
        MessageBoxW(nullptr, identityFailureText(result).c_str(), L"Tessaro! startup error",
                    MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace tessaro::win
