// The times of the clip form: typed texts read as whole seconds, and whole seconds written back.
#pragma once

#include <QString>

#include <optional>

namespace tessaro {

// The largest time the form accepts, in seconds.
inline constexpr qint64 maxTimeSeconds = 2147483647;

// A time text (seconds, mm:ss, hh:mm:ss or 1h2m3s) in whole seconds; the failure message names
// `label`. Raises FormatFailure.
[[nodiscard]] qint64 parseTimeText(const QString &text, const QString &label);

// The names of the form's two time fields in messages ("Start", "End"), in the user's language.
[[nodiscard]] QString startTimeLabel();
[[nodiscard]] QString endTimeLabel();

// The time text moved by `deltaSeconds`, kept within [0, lengthSeconds] (the largest time when the
// length is not known), written in the form the text had: plain seconds, m:ss or h:mm:ss (the
// first number as wide as it was), or units down to seconds from the largest one it used. A blank
// text counts as 0 and comes back as m:ss. None when the text is not a time (a link, a typo).
[[nodiscard]] std::optional<QString> nudgeTimeText(const QString &text, qint64 deltaSeconds,
                                                   std::optional<qint64> lengthSeconds);

// Whole seconds as mm:ss, or h:mm:ss from one hour on.
[[nodiscard]] QString formatTimestamp(qint64 seconds);

} // namespace tessaro
