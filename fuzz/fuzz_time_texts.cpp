// The time texts of the Start and End fields and of a link's timestamp.
#include "fuzz_support.h"

#include "domain/clip_request.h"
#include "domain/clip_request_detail.h"
#include "domain/time_text.h"

using namespace Qt::StringLiterals;
using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString input = fuzz::text(data, size);
    fuzz::expectingFailures([&] {
        const qint64 value = parseTimeText(input, u"Start"_s);
        fuzz::require(value >= 0, "seconds not negative");
        // What the form shows for a time reads back as the same time.
        fuzz::require(parseTimeText(formatTimestamp(value), u"Start"_s) == value,
                      "formatted time reads back");
    });
    fuzz::expectingFailures([&] {
        const qint64 value = detail::inputTimestamp(input, u"aBc123_-XyZ"_s, u"End"_s);
        fuzz::require(value >= 0, "field time not negative");
    });
    return 0;
}
