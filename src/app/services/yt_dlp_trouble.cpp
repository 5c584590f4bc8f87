/*
 * Recognises yt-dlp failures by the texts that other parts attached to them, and turns what yt-dlp
 * printed into advice for the user. A failure arrives as an exception pointer; toolFailureMessage
 * rethrows it, compares its label with the known ones and hands back the printed output, which is
 * then searched with the patterns of the advice table. Warnings about subtitle passes arrive as
 * plain text instead and are recognised by how they begin. The labels and warnings copied here
 * must stay word for word the same as where they are raised, or the failures are no longer
 * recognised.
 */
#include "services/yt_dlp_trouble.h"

#include "support/failures.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// A text of another part, known here by its context and source text. The part said it in the
// language of its moment, which may have changed since: both that and English count.
struct ForeignText {
    // Both pointers refer to string literals, so a ForeignText can be copied freely and owns
    // nothing.
    const char *context;
    const char *source;

    // Compares the whole text, so it suits labels without placeholders; texts that end in inserted
    // details need opens.
    [[nodiscard]] bool matches(const QString &said) const {
        return said == QLatin1StringView(source) ||
               said == QCoreApplication::translate(context, source);
    }
    // Whether `said` begins with the text up to its first placeholder.
    [[nodiscard]] bool opens(const QString &said) const {
        // Without a placeholder indexOf gives -1 and left(-1) returns the whole text, so the HTTP
        // 429 warning has to match in full, while the others match up to the line break before %1.
        const auto opening = [](const QString &text) { return text.left(text.indexOf(u"%1")); };
        // A translation must keep some words before %1: an empty opening would match every
        // warning.
        return said.startsWith(opening(QString::fromUtf8(source))) ||
               said.startsWith(opening(QCoreApplication::translate(context, source)));
    }
};

// QT_TRANSLATE_NOOP leaves the literal untranslated and only marks it for the translation tools;
// the lookup happens in ForeignText at each comparison.
const ForeignText downloadLabel{"SourceDownload",
                                QT_TRANSLATE_NOOP("SourceDownload", "Download failed")};
const ForeignText listingLabel{
    "SubtitleCatalog",
    QT_TRANSLATE_NOOP("SubtitleCatalog", "Unable to load subtitle choices. Retry this video.")};

// The message of a tool failure with one of these labels: what yt-dlp printed.
std::optional<QString> toolFailureMessage(const std::exception_ptr &failure,
                                          std::initializer_list<ForeignText> labels) {
    // Rethrowing a null exception pointer is undefined, so it is answered first.
    if (!failure)
        return std::nullopt;
    try {
        // An exception pointer can only be inspected by throwing it again; every path below
        // catches, so nothing escapes to the caller.
        std::rethrow_exception(failure);
    } catch (const ToolFailure &toolFailure) {
        if (std::any_of(labels.begin(), labels.end(), [&toolFailure](const ForeignText &label) {
                return label.matches(toolFailure.label());
            }))
            return toolFailure.message();
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

bool isFailedDownload(const std::exception_ptr &failure) {
    // Only the label counts: a failed download that printed nothing still gives an empty message,
    // not none.
    return toolFailureMessage(failure, {downloadLabel}).has_value();
}

bool isFailedSubtitleListing(const std::exception_ptr &failure) {
    if (toolFailureMessage(failure, {listingLabel}))
        return true;
    // A null failure also gives no message above, so it has to be caught again before the second
    // rethrow.
    if (!failure)
        return false;
    try {
        // A timeout carries no label to compare, so any TimeoutFailure counts; pass only failures
        // that came from a listing.
        std::rethrow_exception(failure);
    } catch (const TimeoutFailure &) {
        return true; // the listing's only timed call is yt-dlp's
    } catch (...) {
        return false;
    }
}

bool isFailedSubtitlePass(const QString &warning) {
    static const ForeignText passWarnings[]{
        {"ClipSubtitles",
         QT_TRANSLATE_NOOP("ClipSubtitles", "Some manual subtitles could not be downloaded; "
                                            "continuing with available tracks.\n%1")},
        {"ClipSubtitles",
         QT_TRANSLATE_NOOP("ClipSubtitles", "Some automatic subtitles could not be downloaded; "
                                            "continuing with available tracks.\n%1")},
        {"ClipSubtitles",
         QT_TRANSLATE_NOOP("ClipSubtitles", "Could not finish downloading manual subtitles; "
                                            "continuing with available tracks.\n%1")},
        {"ClipSubtitles",
         QT_TRANSLATE_NOOP("ClipSubtitles", "Could not finish downloading automatic "
                                            "subtitles; continuing with available tracks.\n%1")},
        {"ClipSubtitles",
         QT_TRANSLATE_NOOP("ClipSubtitles", "YouTube limited subtitle requests (HTTP 429); "
                                            "continuing with tracks already downloaded.")},
    };
    return std::any_of(std::begin(passWarnings), std::end(passWarnings),
                       [&warning](const ForeignText &text) { return text.opens(warning); });
}

namespace {

struct Advice {
    QRegularExpression printed;
    const char *sentence; // in English, translated when it is given
};

// Ignoring case lets one pattern cover different spellings, such as "Private video" and "private
// video".
QRegularExpression printedText(const QString &pattern) {
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// Shared by the advice table and isRateLimitedDownload, so that both agree on what a rate limit
// looks like.
const QString rateLimited = u"HTTP Error 429|Too Many Requests"_s;

// First match wins. A failure often prints several of these: the cookie trouble comes first, since
// the sign-in request that follows it is its consequence; YouTube's own reasons come before the
// missing script runtime, which yt-dlp warns about on every call without one; "out of date" is
// the last guess.
const std::vector<Advice> &adviceTable() {
    // Built once, at the first call, so the patterns are not constructed again for each failure. A
    // new row's place matters: output with both "HTTP Error 429" and "HTTP Error 403" gets the
    // rate limit sentence because that row stands earlier.
    static const std::vector<Advice> table{
        {printedText(u"Could not copy \\S+ cookie database|failed to decrypt"_s),
         QT_TRANSLATE_NOOP("YtDlpTrouble",
                           "The browser keeps its cookies locked while it runs (Chrome and Edge on "
                           "Windows); close it, or choose Firefox or a cookies file.")},
        {printedText(u"not a bot"_s),
         QT_TRANSLATE_NOOP("YtDlpTrouble",
                           "YouTube wants a signed-in viewer: choose your browser under \"Use "
                           "cookies from\" (you must be signed in to YouTube there), then retry.")},
        {printedText(u"confirm your age|age[- ]restricted"_s),
         QT_TRANSLATE_NOOP(
             "YtDlpTrouble",
             "The video is age-restricted: use cookies from a browser where you are signed in.")},
        {printedText(u"Private video|members-only|channel's members"_s),
         QT_TRANSLATE_NOOP("YtDlpTrouble", "Only some viewers may watch this video; cookies of an "
                                           "account that can watch it may help.")},
        {printedText(u"not made this video available in your country"_s),
         QT_TRANSLATE_NOOP("YtDlpTrouble", "The video is blocked in your country.")},
        {printedText(u"Video unavailable|This video is unavailable|has been removed|account "
                     u"associated with this video has been terminated"_s),
         QT_TRANSLATE_NOOP("YtDlpTrouble", "The video is no longer on YouTube.")},
        {printedText(rateLimited),
         QT_TRANSLATE_NOOP(
             "YtDlpTrouble",
             "YouTube is limiting requests from your connection; wait a few minutes, then retry.")},
        {printedText(u"No supported JavaScript runtime"_s),
         QT_TRANSLATE_NOOP("YtDlpTrouble", "The script runtime is missing: use Get tools.")},
        {printedText(u"HTTP Error 403|Requested format is not available|nsig extraction failed"_s),
         QT_TRANSLATE_NOOP("YtDlpTrouble", "yt-dlp may be out of date: update it (about dialog).")},
    };
    return table;
}

} // namespace

std::optional<QString> ytDlpFailureAdvice(const QString &output) {
    for (const Advice &advice : adviceTable()) {
        // The patterns are not anchored, so a match anywhere in output of several lines is enough.
        // Translating here rather than in the table gives the sentence in the language of the
        // moment.
        if (advice.printed.match(output).hasMatch())
            return QCoreApplication::translate("YtDlpTrouble", advice.sentence);
    }
    return std::nullopt;
}

std::optional<QString> ytDlpFailureAdvice(const std::exception_ptr &failure) {
    // A timed-out listing has no printed output, so it gets no sentence here although
    // isFailedSubtitleListing accepts it.
    const std::optional<QString> output =
        toolFailureMessage(failure, {downloadLabel, listingLabel});
    return output ? ytDlpFailureAdvice(*output) : std::nullopt;
}

QString withYtDlpFailureAdvice(const QString &text, const std::exception_ptr &failure) {
    const std::optional<QString> advice = ytDlpFailureAdvice(failure);
    return advice ? text + u'\n' + *advice : text;
}

bool isRateLimitedDownload(const std::exception_ptr &failure) {
    // The listing label is left out on purpose of the name: a listing refused with HTTP 429 gives
    // false here, yet still gets its sentence from ytDlpFailureAdvice.
    const std::optional<QString> output = toolFailureMessage(failure, {downloadLabel});
    return output && printedText(rateLimited).match(*output).hasMatch();
}

} // namespace tessaro
