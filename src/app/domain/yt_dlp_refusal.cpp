/*
 * Gives each kind of refusal a fixed, untranslated name and picks out the kinds for which an old
 * yt-dlp is a plausible cause. Both functions depend on their argument alone.
 */
#include "domain/yt_dlp_refusal.h"

using namespace Qt::StringLiterals;

namespace tessaro {

QString name(YtDlpRefusal refusal) {
    switch (refusal) {
    case YtDlpRefusal::unknown:
        return u"unknown"_s;
    case YtDlpRefusal::sessionLimit:
        return u"sessionLimit"_s;
    case YtDlpRefusal::botCheck:
        return u"botCheck"_s;
    case YtDlpRefusal::ageRestricted:
        return u"ageRestricted"_s;
    case YtDlpRefusal::restricted:
        return u"restricted"_s;
    case YtDlpRefusal::blockedInCountry:
        return u"blockedInCountry"_s;
    case YtDlpRefusal::removed:
        return u"removed"_s;
    case YtDlpRefusal::notStarted:
        return u"notStarted"_s;
    case YtDlpRefusal::captcha:
        return u"captcha"_s;
    case YtDlpRefusal::cookiesUnreadable:
        return u"cookiesUnreadable"_s;
    case YtDlpRefusal::noBrowserProfile:
        return u"noBrowserProfile"_s;
    case YtDlpRefusal::cookiesFileUnusable:
        return u"cookiesFileUnusable"_s;
    case YtDlpRefusal::tooManyRequests:
        return u"tooManyRequests"_s;
    case YtDlpRefusal::noConnection:
        return u"noConnection"_s;
    case YtDlpRefusal::scriptRuntimeMissing:
        return u"scriptRuntimeMissing"_s;
    case YtDlpRefusal::challengeNotSolved:
        return u"challengeNotSolved"_s;
    case YtDlpRefusal::outOfDate:
        return u"outOfDate"_s;
    }
    // A value cast from outside the enumeration reads as unknown, so the result is never empty.
    // The switch has no default, which lets a compiler warn when a new kind lacks its case.
    return u"unknown"_s;
}

// A kind added to the enumeration counts as not outdated until it is listed here. A refusal of
// kind unknown is listed, so an unrecognised failure still gets the hint.
bool mayBeOutdatedYtDlp(YtDlpRefusal refusal) {
    // YouTube asks older clients more often to sign in.
    return refusal == YtDlpRefusal::unknown || refusal == YtDlpRefusal::botCheck ||
           refusal == YtDlpRefusal::challengeNotSolved || refusal == YtDlpRefusal::outOfDate;
}

} // namespace tessaro
