#include "services/yt_dlp_trouble.h"

#include "support/failures.h"

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

bool isToolFailureLabelled(const std::exception_ptr &failure, const QString &label) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const ToolFailure &toolFailure) {
        return toolFailure.label() == label;
    } catch (...) {
        return false;
    }
}

} // namespace

bool isFailedDownload(const std::exception_ptr &failure) {
    return isToolFailureLabelled(failure, u"Download failed"_s);
}

bool isFailedSubtitleListing(const std::exception_ptr &failure) {
    if (isToolFailureLabelled(failure, u"Unable to load subtitle choices. Retry this video."_s))
        return true;
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const TimeoutFailure &) {
        return true; // the listing's only timed call is yt-dlp's
    } catch (...) {
        return false;
    }
}

bool isFailedSubtitlePass(const QString &warning) {
    return warning.startsWith(u"Some manual subtitles could not be downloaded;"_s) ||
           warning.startsWith(u"Some automatic subtitles could not be downloaded;"_s) ||
           warning.startsWith(u"Could not finish downloading "_s) ||
           warning.startsWith(u"YouTube limited subtitle requests (HTTP 429);"_s);
}

} // namespace tessaro
