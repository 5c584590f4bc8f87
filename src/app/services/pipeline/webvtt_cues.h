// Cuts a WebVTT document down to one range of its timeline. ffmpeg 5.1 ignores "-ss" before a
// WebVTT input, so the clip's subtitles are cut here instead: the result holds exactly the cues
// that overlap [start, start + length), shifted so that a cue at start + x shows at x and clipped
// to 0…length. The header and style blocks are kept, comments are dropped, cue identifiers,
// settings and text stay as they were (timestamps inside the text are shifted the same way).
#pragma once

#include <QString>

namespace tessaro {

[[nodiscard]] QString clipWebVtt(const QString &document, qint64 startMs, qint64 lengthMs);

} // namespace tessaro
