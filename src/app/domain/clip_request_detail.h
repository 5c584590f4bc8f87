// The steps of clip request parsing, exposed so the tests can reach each rule directly. Only
// clip_request.cpp and the tests include this; the rest of the app goes through ClipRequest.
#pragma once

#include <QString>

namespace tessaro::detail {

// A Start or End field: a time text, or a timestamped link to the same video. Raises
// FormatFailure.
[[nodiscard]] qint64 inputTimestamp(const QString &text, const QString &videoId,
                                    const QString &label);
// The output folder text made absolute against the current directory and normalised lexically,
// with the platform's separators. Raises FormatFailure.
[[nodiscard]] QString outputDirectory(const QString &text);

} // namespace tessaro::detail
