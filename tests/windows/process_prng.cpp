// bcryptprimitives.dll for wine 8, which has none: Deno (as every program built with Rust 1.78 or
// later) takes its random bytes from ProcessPrng there, and without the DLL it does not start.
// The tests put this beside deno.exe; Windows 10 and later ship the real one.
#include <windows.h>
#include <bcrypt.h>

extern "C" __declspec(dllexport) BOOL WINAPI ProcessPrng(PBYTE data, SIZE_T size) {
    // BCryptGenRandom counts in ULONG.
    while (size > 0) {
        const ULONG chunk = size > 0x40000000 ? 0x40000000 : ULONG(size);
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, data, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            return FALSE;
        data += chunk;
        size -= chunk;
    }
    return TRUE;
}
