// ffmpeg's and yt-dlp's progress output as the tool runner splits it into lines, in chunks cut
// wherever the input says.
#include "fuzz_support.h"

#include "services/pipeline/clip_encoder.h"
#include "services/pipeline/source_download.h"
#include "services/tools/tool_process.h"

#include <cmath>

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const qint64 lengthSeconds = qint64(data[0]) * 7 - 1; // -1 … 1784, a few cases of none
    const size_t cut = data[1];
    const QString stream = fuzz::text(data + 2, size - 2);

    const auto checkFraction = [](std::optional<double> fraction) {
        if (fraction)
            fuzz::require(std::isfinite(*fraction) && *fraction >= 0 && *fraction <= 1,
                          "fraction within 0…1");
    };
    qsizetype delivered = 0;
    BoundedText lines([&](const QString &line) {
        fuzz::require(!line.isEmpty(), "no empty line");
        fuzz::require(line.size() <= BoundedText::cap, "line within the cap");
        fuzz::require(!line.contains(u'\n') && !line.contains(u'\r'), "no line break inside");
        delivered += line.size();
        // Caught per line, so a line that a parser rejects does not stop the rest of the stream
        // from being delivered.
        fuzz::expectingFailures([&] {
            checkFraction(encodingProgress(line, lengthSeconds));
            checkFraction(downloadProgress(line));
        });
    });
    // The added one turns a cut of 0…255 into a step of 1…256, as a step of zero would never end
    // the loop. The step counts UTF-16 units of the decoded text, so a chunk can end inside a
    // surrogate pair or between CR and LF.
    const qsizetype step = qsizetype(cut) + 1;
    for (qsizetype at = 0; at < stream.size(); at += step)
        lines.add(QStringView(stream).mid(at, step));
    lines.finish();
    fuzz::require(lines.text().size() <= BoundedText::cap, "capture within the cap");
    // Line breaks are not in the count, so less is fine; more would mean text handed over twice or
    // made up.
    fuzz::require(delivered <= stream.size(), "lines come from the stream");
    return 0;
}
