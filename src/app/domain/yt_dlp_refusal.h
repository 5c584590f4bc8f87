// Why yt-dlp did not do what it was asked, decided once from what it printed (the table is
// services/ytdlp/yt_dlp_trouble.cpp); the front ends word each kind where they show it.
#pragma once

#include <QString>

namespace tessaro {

enum class YtDlpRefusal {
    unknown,
    // YouTube limits this session for up to an hour ("The current session has been
    // rate-limited"); not retried within a job.
    sessionLimit,
    botCheck,
    ageRestricted,
    // Private, or only for the channel's members.
    restricted,
    blockedInCountry,
    removed,
    // A premiere or a live event that has not begun.
    notStarted,
    captcha,
    // The browser's cookie store is locked or cannot be decrypted (Chrome's app-bound cookies).
    cookiesUnreadable,
    // The chosen browser has no profile on this machine.
    noBrowserProfile,
    // The cookies file is missing, unreadable, or not in the Netscape format.
    cookiesFileUnusable,
    // HTTP 429: retried once after a minute within a job.
    tooManyRequests,
    noConnection,
    scriptRuntimeMissing,
    // yt-dlp could not solve YouTube's n or signature challenge.
    challengeNotSolved,
    outOfDate,
};

// A refusal as a job keeps it: its kind, and the browser whose cookies the call read (for a
// browser without a profile, whose sentence names it).
struct YtDlpRefusalNote {
    YtDlpRefusal kind = YtDlpRefusal::unknown;
    QString browser;

    friend bool operator==(const YtDlpRefusalNote &, const YtDlpRefusalNote &) = default;
};

// "sessionLimit", "botCheck", …: the kind's name in the code, for logs and test data.
[[nodiscard]] QString name(YtDlpRefusal refusal);

// Whether a newer yt-dlp may help: the kinds where the old-yt-dlp hint is worth reading.
[[nodiscard]] bool mayBeOutdatedYtDlp(YtDlpRefusal refusal);

} // namespace tessaro
