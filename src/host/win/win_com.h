// COM in a single-threaded apartment on the main thread for the life of the program.
#pragma once

#include <objbase.h>

namespace tessaro::win {

class ComApartment {
public:
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;
};

} // namespace tessaro::win
