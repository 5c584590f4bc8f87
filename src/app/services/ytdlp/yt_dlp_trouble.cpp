#include "services/ytdlp/yt_dlp_trouble.h"

#include "services/ytdlp/cookie_source.h"
#include "services/ytdlp/yt_dlp.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct YtDlpTroubleTexts {
    Q_DECLARE_TR_FUNCTIONS(YtDlpTrouble)
};

// What yt-dlp prints for each kind (the samples, each with where yt-dlp prints it, are
// tests/support/fixtures/yt-dlp-failures.json). The first kind that matches wins, so the order is
// one of meaning: a call often prints several of these, and the cause comes before what follows
// from it.
// - The cookies come first: YouTube's sign-in request after cookies that could not be read is
//   their consequence.
// - YouTube's session limit before "Video unavailable", which one of its forms begins with; a
//   captcha and a video that has not begun before the bot check and "unavailable" too.
// - YouTube's own reasons before the connection: yt-dlp may have retried a lost request before
//   YouTube answered.
// - The missing script runtime, which yt-dlp warns about on every call without one, after
//   YouTube's reasons; the challenges it leaves unsolved after it, being its consequence.
// - "Out of date" is the last guess.
const std::vector<std::pair<YtDlpRefusal, QRegularExpression>> &refusalTable() {
    const auto printed = [](const char16_t *pattern) {
        return QRegularExpression(QString::fromUtf16(pattern),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::MultilineOption);
    };
    static const std::vector<std::pair<YtDlpRefusal, QRegularExpression>> table{
        // Refused while loading; or, for a file yt-dlp cannot write back, a traceback after the
        // work.
        {YtDlpRefusal::cookiesFileUnusable,
         printed(u"Cookies file must be Netscape formatted, not JSON|does not look like a "
                 u"Netscape format cookies file|in save_cookies\\b|self\\.cookiejar\\.save\\(\\)")},
        {YtDlpRefusal::noBrowserProfile,
         printed(u"could not find \\w+ cookies database in |could not find (?:local state "
                 u"file|firefox container|safari cookies database)|custom safari cookies "
                 u"database not found|does not support profiles")},
        {YtDlpRefusal::cookiesUnreadable,
         printed(u"Could not copy \\S+ cookie database|Failed to decrypt with DPAPI|cannot "
                 u"decrypt v1[01] cookies|failed to decrypt cookie|secretstorage not "
                 u"available|failed to read from keyring|kwallet-query (?:command not "
                 u"found|failed)")},
        {YtDlpRefusal::sessionLimit,
         printed(u"has been rate-limited by YouTube|This content isn[\\x{2019}']t available, try "
                 u"again later|Video unavailable\\. This content isn[\\x{2019}']t available\\.?$")},
        {YtDlpRefusal::captcha, printed(u"requiring a captcha challenge")},
        {YtDlpRefusal::notStarted,
         printed(u"^ERROR: \\[youtube\\] [\\w-]+: (?:Premieres? |This live event will "
                 u"begin|Premiere will begin)")},
        {YtDlpRefusal::botCheck, printed(u"confirm you[\\x{2019}']re not a bot")},
        {YtDlpRefusal::ageRestricted, printed(u"Sign in to confirm your age|age-restricted")},
        {YtDlpRefusal::restricted,
         printed(u"Private video|members-only content|channel's members on level")},
        {YtDlpRefusal::blockedInCountry,
         printed(u"not made this video available in your country|blocked it in your "
                 u"country|not available from your location")},
        {YtDlpRefusal::removed,
         printed(u"^ERROR: \\[youtube\\] [\\w-]+: Video unavailable|This video has been "
                 u"removed|account associated with this video has been terminated|This video "
                 u"is no longer available")},
        // Since 2025 yt-dlp names the 429 only in its warnings; the error that ends the call is
        // "Failed to extract any player response".
        {YtDlpRefusal::tooManyRequests, printed(u"HTTP(?: Error)?\\s*429|Too Many Requests")},
        {YtDlpRefusal::noConnection,
         printed(u"Failed to resolve|Name or service not known|Temporary failure in name "
                 u"resolution|getaddrinfo failed|nodename nor servname|Network is "
                 u"unreachable|No route to host|Connection refused|actively refused|Failed to "
                 u"establish a new connection|timed out\\. \\(connect timeout")},
        {YtDlpRefusal::scriptRuntimeMissing,
         printed(u"No supported JavaScript runtime could be found")},
        {YtDlpRefusal::challengeNotSolved,
         printed(u"(?:n challenge|Signature) solving failed|Remote components? .* skipped")},
        {YtDlpRefusal::outOfDate,
         printed(u"HTTP Error 403|Requested format is not available|No video formats found")},
    };
    return table;
}

// How people know the browser yt-dlp names ("firefox" → "Firefox").
QString browserLabel(const QString &name) {
    for (const CookieBrowser &browser : cookieBrowsers()) {
        if (browser.name == name)
            return browser.label;
    }
    return name;
}

} // namespace

YtDlpRefusal ytDlpRefusalIn(const QString &printed) {
    for (const auto &[refusal, pattern] : refusalTable()) {
        if (pattern.match(printed).hasMatch())
            return refusal;
    }
    return YtDlpRefusal::unknown;
}

std::optional<QString> ytDlpAdvice(const YtDlpRefusalNote &refusal) {
    switch (refusal.kind) {
    case YtDlpRefusal::unknown:
        return std::nullopt;
    case YtDlpRefusal::sessionLimit:
        return YtDlpTroubleTexts::tr(
            "YouTube has limited this connection's session for up to an hour: retry this "
            "clip later (it is not retried by itself).");
    case YtDlpRefusal::botCheck:
        return YtDlpTroubleTexts::tr(
            "YouTube wants a signed-in viewer: choose your browser under \"Use cookies "
            "from\" (you must be signed in to YouTube there), then retry.");
    case YtDlpRefusal::ageRestricted:
        return YtDlpTroubleTexts::tr(
            "The video is age-restricted: use cookies from a browser where you are signed in.");
    case YtDlpRefusal::restricted:
        return YtDlpTroubleTexts::tr(
            "Only some viewers may watch this video; cookies of an account that can watch "
            "it may help.");
    case YtDlpRefusal::blockedInCountry:
        return YtDlpTroubleTexts::tr("The video is blocked in your country.");
    case YtDlpRefusal::removed:
        return YtDlpTroubleTexts::tr("The video is no longer on YouTube.");
    case YtDlpRefusal::notStarted:
        return YtDlpTroubleTexts::tr(
            "The video has not begun yet (a premiere or a live event): retry once it has "
            "been shown.");
    case YtDlpRefusal::captcha:
        return YtDlpTroubleTexts::tr(
            "YouTube wants a captcha solved: play the video in your browser, choose that "
            "browser under \"Use cookies from\", then retry.");
    case YtDlpRefusal::cookiesUnreadable:
        return YtDlpTroubleTexts::tr(
            "The browser's cookies could not be read (Chrome and Edge on Windows lock and "
            "encrypt them): choose Firefox or a cookies file under \"Use cookies from\".");
    case YtDlpRefusal::noBrowserProfile:
        if (!refusal.browser.isEmpty())
            //: %1 is a browser's name ("Firefox").
            return YtDlpTroubleTexts::tr(
                       "%1 has no profile on this computer: choose another browser or a cookies "
                       "file under \"Use cookies from\".")
                .arg(browserLabel(refusal.browser));
        return YtDlpTroubleTexts::tr(
            "The browser has no profile on this computer: choose another browser or a "
            "cookies file under \"Use cookies from\".");
    case YtDlpRefusal::cookiesFileUnusable:
        return YtDlpTroubleTexts::tr(
            "The cookies file cannot be used: export it again as a Netscape-format "
            "cookies.txt (not JSON) and choose it under \"Use cookies from\".");
    case YtDlpRefusal::tooManyRequests:
        return YtDlpTroubleTexts::tr(
            "YouTube is limiting requests from your connection; wait a few minutes, then "
            "retry.");
    case YtDlpRefusal::noConnection:
        return YtDlpTroubleTexts::tr(
            "There is no connection to YouTube: check the internet connection, then "
            "retry.");
    case YtDlpRefusal::scriptRuntimeMissing:
        return YtDlpTroubleTexts::tr("The script runtime is missing: use Get tools.");
    case YtDlpRefusal::challengeNotSolved:
        return YtDlpTroubleTexts::tr(
            "yt-dlp could not solve YouTube's challenge: update it (about dialog).");
    case YtDlpRefusal::outOfDate:
        return YtDlpTroubleTexts::tr("yt-dlp may be out of date: update it (about dialog).");
    }
    return std::nullopt;
}

std::optional<QString> ytDlpAdvice(YtDlpRefusal refusal) {
    return ytDlpAdvice(YtDlpRefusalNote{refusal, {}});
}

std::optional<YtDlpRefusalNote> ytDlpRefusalOf(const std::exception_ptr &failure) {
    const std::optional<YtDlpTrouble> trouble = ytDlpTroubleOf(failure);
    return trouble ? std::optional(trouble->refusal) : std::nullopt;
}

std::optional<QString> ytDlpAdvice(const std::exception_ptr &failure) {
    const std::optional<YtDlpRefusalNote> refusal = ytDlpRefusalOf(failure);
    return refusal ? ytDlpAdvice(*refusal) : std::nullopt;
}

bool mayBeOutdatedYtDlp(const std::exception_ptr &failure) {
    const std::optional<YtDlpRefusalNote> refusal = ytDlpRefusalOf(failure);
    return refusal && mayBeOutdatedYtDlp(refusal->kind);
}

QString adviceFirst(const std::optional<QString> &advice, const QString &text) {
    return advice ? *advice + u'\n' + text : text;
}

} // namespace tessaro
