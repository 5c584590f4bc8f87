#include "services/yt_dlp_trouble.h"

#include "support/failures.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

const QString downloadLabel = u"Download failed"_s;
const QString listingLabel = u"Unable to load subtitle choices. Retry this video."_s;

// The message of a tool failure with one of these labels: what yt-dlp printed.
std::optional<QString> toolFailureMessage(const std::exception_ptr &failure,
                                          std::initializer_list<QString> labels) {
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ToolFailure &toolFailure) {
        if (std::find(labels.begin(), labels.end(), toolFailure.label()) != labels.end())
            return toolFailure.message();
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

bool isFailedDownload(const std::exception_ptr &failure) {
    return toolFailureMessage(failure, {downloadLabel}).has_value();
}

bool isFailedSubtitleListing(const std::exception_ptr &failure) {
    if (toolFailureMessage(failure, {listingLabel}))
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

namespace {

struct Advice {
    QRegularExpression printed;
    QString sentence;
};

QRegularExpression printedText(const QString &pattern) {
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

const QString rateLimited = u"HTTP Error 429|Too Many Requests"_s;

// First match wins. A failure often prints several of these: the cookie trouble comes first, since
// the sign-in request that follows it is its consequence; YouTube's own reasons come before the
// missing script runtime, which yt-dlp warns about on every call without one; "out of date" is
// the last guess.
const std::vector<Advice> &adviceTable() {
    static const std::vector<Advice> table{
        {printedText(u"Could not copy \\S+ cookie database|failed to decrypt"_s),
         u"The browser keeps its cookies locked while it runs (Chrome and Edge on Windows); close "
         u"it, or choose Firefox or a cookies file."_s},
        {printedText(u"not a bot"_s),
         u"YouTube wants a signed-in viewer: choose your browser under \"Use cookies from\" (you "
         u"must be signed in to YouTube there), then retry."_s},
        {printedText(u"confirm your age|age[- ]restricted"_s),
         u"The video is age-restricted: use cookies from a browser where you are signed in."_s},
        {printedText(u"Private video|members-only|channel's members"_s),
         u"Only some viewers may watch this video; cookies of an account that can watch it may "
         u"help."_s},
        {printedText(u"not made this video available in your country"_s),
         u"The video is blocked in your country."_s},
        {printedText(u"Video unavailable|This video is unavailable|has been removed|account "
                     u"associated with this video has been terminated"_s),
         u"The video is no longer on YouTube."_s},
        {printedText(rateLimited),
         u"YouTube is limiting requests from your connection; wait a few minutes, then retry."_s},
        {printedText(u"No supported JavaScript runtime"_s),
         u"The script runtime is missing: use Get tools."_s},
        {printedText(u"HTTP Error 403|Requested format is not available|nsig extraction failed"_s),
         u"yt-dlp may be out of date: update it (about dialog)."_s},
    };
    return table;
}

} // namespace

std::optional<QString> ytDlpFailureAdvice(const QString &output) {
    for (const Advice &advice : adviceTable()) {
        if (advice.printed.match(output).hasMatch())
            return advice.sentence;
    }
    return std::nullopt;
}

std::optional<QString> ytDlpFailureAdvice(const std::exception_ptr &failure) {
    const std::optional<QString> output =
        toolFailureMessage(failure, {downloadLabel, listingLabel});
    return output ? ytDlpFailureAdvice(*output) : std::nullopt;
}

QString withYtDlpFailureAdvice(const QString &text, const std::exception_ptr &failure) {
    const std::optional<QString> advice = ytDlpFailureAdvice(failure);
    return advice ? text + u'\n' + *advice : text;
}

bool isRateLimitedDownload(const std::exception_ptr &failure) {
    const std::optional<QString> output = toolFailureMessage(failure, {downloadLabel});
    return output && printedText(rateLimited).match(*output).hasMatch();
}

} // namespace tessaro
