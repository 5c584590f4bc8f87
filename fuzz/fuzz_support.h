// Helpers shared by the fuzz targets.
#pragma once

#include "support/failures.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tessaro::fuzz {

// A broken promise of the code under test: libFuzzer keeps the input that led here.
[[noreturn]] inline void broken(const char *what) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char *what) {
    if (!holds)
        broken(what);
}

// The input as text, the way the program reads outside text: UTF-8 with bad bytes replaced.
inline QString text(const uint8_t *data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Runs `parse`; the failures the parser documents are expected answers, anything else that
// escapes (another exception, a crash) is a finding.
template <typename Parse> void expectingFailures(Parse parse) {
    try {
        parse();
    } catch (const Failure &) {
    }
}

} // namespace tessaro::fuzz
