// Cutting a WebVTT document down to the clip's range.
#include "fuzz_support.h"

#include "services/pipeline/webvtt_cues.h"

#include <cstring>

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 8)
        return 0;
    // Start and length within a day, as a clip's are in practice, from the first eight bytes.
    quint32 start = 0;
    quint32 length = 0;
    std::memcpy(&start, data, 4);
    std::memcpy(&length, data + 4, 4);
    const qint64 startMs = qint64(start % (24u * 3600u * 1000u));
    const qint64 lengthMs = 1 + qint64(length % (24u * 3600u * 1000u));
    const QString document = fuzz::text(data + 8, size - 8);
    fuzz::expectingFailures([&] {
        const QString clipped = clipWebVtt(document, startMs, lengthMs);
        // Nothing is added beyond what the cut can write: the header and shifted timings.
        fuzz::require(clipped.size() <= 2 * document.size() + 64, "output stays in proportion");
    });
    return 0;
}
