// The failures and warnings after which an old yt-dlp is the likely cause: yt-dlp did not do its
// work for a download, a subtitle listing or a subtitle pass. The texts are the pipeline's and
// the catalog's own.
#pragma once

#include <QString>

#include <exception>

namespace tessaro {

// A download that yt-dlp ended with an error ("Download failed").
[[nodiscard]] bool isFailedDownload(const std::exception_ptr &failure);
// A subtitle listing that yt-dlp ended with an error or did not finish in time.
[[nodiscard]] bool isFailedSubtitleListing(const std::exception_ptr &failure);
// A pipeline warning about a subtitle pass that yt-dlp failed, did not finish or was refused.
[[nodiscard]] bool isFailedSubtitlePass(const QString &warning);

} // namespace tessaro
