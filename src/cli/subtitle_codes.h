// Turns the track codes asked for on the command line into the offered tracks to embed.
#pragma once

#include "domain/subtitle_track.h"

#include <QStringList>

namespace tessaro {

// For each requested code, in order, the first offered track whose code equals it (letter case
// ignored; the offered list comes sorted manual first, so a manual track wins over an automatic
// one of the same language), or whose id equals it (automatic:en picks that kind explicitly).
// Tracks picked twice appear once. Raises FormatFailure naming the first code that matches
// nothing and listing the codes on offer.
[[nodiscard]] SubtitleTrackList tracksForCodes(const QStringList &codes,
                                               const SubtitleTrackList &offered);

} // namespace tessaro
