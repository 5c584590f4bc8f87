// The resolution cap of a clip request.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tessaro {

enum class VideoQuality { best, p2160, p1440, p1080, p720, p480, p360 };

// Every value in drop-down order, best first.
inline constexpr std::array allVideoQualities{
    VideoQuality::best, VideoQuality::p2160, VideoQuality::p1440, VideoQuality::p1080,
    VideoQuality::p720, VideoQuality::p480,  VideoQuality::p360};

// "Best available", "2160p (4K)", "1440p", …
[[nodiscard]] QString label(VideoQuality quality);
// The height limit in pixels; none for best.
[[nodiscard]] std::optional<int> maxHeight(VideoQuality quality);
// The value's name (best, p2160, …): also the cache's on-disk record of the quality.
[[nodiscard]] QString name(VideoQuality quality);
// The value with that name, or none.
[[nodiscard]] std::optional<VideoQuality> videoQualityFromName(const QString &name);

} // namespace tessaro
