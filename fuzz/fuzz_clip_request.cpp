// The link and the whole clip form: URL, Start, End, output folder, quality and the switch.
#include "fuzz_support.h"

#include "domain/clip_request.h"
#include "domain/video_quality.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;
using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // An empty input has no flag byte to read, and `size - 1` below would wrap around to a huge
    // length.
    if (size == 0)
        return 0;
    // First byte: quality and switch; the rest: the four text fields, one per line.
    const uint8_t flags = data[0];
    const QStringList fields = fuzz::text(data + 1, size - 1).split(u'\n');
    // Missing lines read as empty, so an input with a single line still fills the whole form;
    // lines after the fourth are ignored.
    const auto field = [&fields](qsizetype i) { return i < fields.size() ? fields[i] : QString(); };
    static const QRegularExpression idPattern(u"^[A-Za-z0-9_-]{11}$"_s);

    // A failed require() aborts instead of throwing, so the catch for Failure cannot hide it.
    fuzz::expectingFailures([&] {
        const YouTubeLink link = YouTubeLink::parse(field(0));
        fuzz::require(idPattern.match(link.videoId()).hasMatch(), "link id shape");
        fuzz::require(link.url() == u"https://www.youtube.com/watch?v="_s + link.videoId(),
                      "canonical address");
        fuzz::require(!link.startSeconds() || *link.startSeconds() >= 0, "link timestamp sign");
    });

    ClipRequest::Fields form;
    form.url = field(0);
    form.start = field(1);
    form.end = field(2);
    form.outputDirectory = field(3);
    // The whole byte picks the quality, high bit included, and the remainder keeps the index
    // inside the array.
    form.quality = allVideoQualities[flags % allVideoQualities.size()];
    form.includeSubtitles = (flags & 0x80) != 0;
    // Parsed apart from the link above: a link failure leaves only its own lambda, so the form is
    // still tried.
    fuzz::expectingFailures([&] {
        const auto request = ClipRequest::parse(form);
        fuzz::require(request != nullptr, "a request or a failure");
        fuzz::require(request->startSeconds() >= 0, "start not negative");
        fuzz::require(request->startSeconds() < request->endSeconds(), "start before end");
        // Together with the check before it, this holds the start to 2147483646 at most.
        fuzz::require(request->endSeconds() <= 2147483647, "end in range");
        fuzz::require(idPattern.match(request->videoId()).hasMatch(), "request id shape");
        fuzz::require(!request->outputDirectory().isEmpty(), "folder not empty");
        fuzz::require(QDir::isAbsolutePath(request->outputDirectory()), "folder absolute");
        fuzz::require(!request->outputDirectory().contains(QChar(0)), "folder without NUL");
        fuzz::require(request->subtitleTracks().isEmpty(), "no tracks were given");
    });
    return 0;
}
