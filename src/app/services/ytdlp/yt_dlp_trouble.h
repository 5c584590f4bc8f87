// What yt-dlp's refusals mean: the one table from what yt-dlp printed to the kind of refusal, and
// the sentence that tells the user what happened and what to do, made where it is shown.
#pragma once

#include "domain/yt_dlp_refusal.h"

#include <QString>

#include <exception>
#include <optional>

namespace tessaro {

// The kind of refusal in what yt-dlp printed (standard error, then standard output); unknown
// when the table knows none of it.
[[nodiscard]] YtDlpRefusal ytDlpRefusalIn(const QString &printed);

// The sentence for a refusal, in the user's language; none for unknown.
[[nodiscard]] std::optional<QString> ytDlpAdvice(const YtDlpRefusalNote &refusal);
[[nodiscard]] std::optional<QString> ytDlpAdvice(YtDlpRefusal refusal);
// The refusal of a failure of a yt-dlp call (YtDlpFailure); none for any other failure.
[[nodiscard]] std::optional<YtDlpRefusalNote> ytDlpRefusalOf(const std::exception_ptr &failure);
// The sentence for a failure of a yt-dlp call; none for any other failure or an unknown refusal.
[[nodiscard]] std::optional<QString> ytDlpAdvice(const std::exception_ptr &failure);

// A failure after which an old yt-dlp is a likely cause: a yt-dlp call that failed for a reason
// an update may mend.
[[nodiscard]] bool mayBeOutdatedYtDlp(const std::exception_ptr &failure);

// How a front end shows a failure: the sentence first, then the failure's own text (which keeps
// what yt-dlp printed whole) on the lines below; the failure's text alone without a sentence.
[[nodiscard]] QString adviceFirst(const std::optional<QString> &advice, const QString &text);

} // namespace tessaro
