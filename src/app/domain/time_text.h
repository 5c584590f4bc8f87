// The times of the clip form: typed texts read as whole seconds, and whole seconds written back.
#pragma once

#include <QString>

namespace tessaro {

// The largest time the form accepts, in seconds.
inline constexpr qint64 maxTimeSeconds = 2147483647;

// A time text (seconds, mm:ss, hh:mm:ss or 1h2m3s) in whole seconds; the failure message begins
// with `label`. Raises FormatFailure.
[[nodiscard]] qint64 parseTimeText(const QString &text, const QString &label);

// Whole seconds as mm:ss, or h:mm:ss from one hour on.
[[nodiscard]] QString formatTimestamp(qint64 seconds);

} // namespace tessaro
