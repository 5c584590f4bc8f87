// What went wrong when yt-dlp failed: the failures and warnings after which an old yt-dlp is the
// likely cause (yt-dlp did not do its work for a download, a subtitle listing or a subtitle pass;
// the texts are the pipeline's and the catalog's own), and the one table from what yt-dlp printed
// to a sentence that tells the user what happened and what to do.
#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace tessaro {

// A download that yt-dlp ended with an error ("Download failed").
[[nodiscard]] bool isFailedDownload(const std::exception_ptr &failure);
// A subtitle listing that yt-dlp ended with an error or did not finish in time.
[[nodiscard]] bool isFailedSubtitleListing(const std::exception_ptr &failure);
// A pipeline warning about a subtitle pass that yt-dlp failed, did not finish or was refused.
[[nodiscard]] bool isFailedSubtitlePass(const QString &warning);

// The sentence for what yt-dlp printed when it failed (its standard error, else its standard
// output); none for a failure the table does not know.
[[nodiscard]] std::optional<QString> ytDlpFailureAdvice(const QString &output);
// The sentence for a download or a subtitle listing that yt-dlp ended with an error; none for any
// other failure.
[[nodiscard]] std::optional<QString> ytDlpFailureAdvice(const std::exception_ptr &failure);
// `text` with the sentence for `failure` on a line of its own after it, when there is one.
[[nodiscard]] QString withYtDlpFailureAdvice(const QString &text,
                                             const std::exception_ptr &failure);
// A download that YouTube refused because of too many requests (HTTP 429).
[[nodiscard]] bool isRateLimitedDownload(const std::exception_ptr &failure);

} // namespace tessaro
