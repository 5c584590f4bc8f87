// The one translation unit of tessaro_pch, the target that makes the precompiled header of
// cmake/precompiled.h for every target of the build (cmake/precompiled_headers.cmake).
