// How a failure becomes text for the user: `errorText`, the one-line form stored on a job, the
// subtitle choices and the cache state, and `failureDescription`, a failure's general description.
#pragma once

#include <QString>

#include <exception>

namespace tessaro {

// The longest error or warning text kept; longer texts keep their end, where tools print the
// reason.
inline constexpr qsizetype maxStoredTextLength = 16384;

// A tool failure as "label: message", a file-system failure as "message: path", a format failure
// as its message, anything else as its general description; at most the last 16384 characters.
[[nodiscard]] QString errorText(const std::exception &failure);
[[nodiscard]] QString errorText(const std::exception_ptr &failure);

// The failure's default text form (Failure::description(), or what() of any other exception).
[[nodiscard]] QString failureDescription(const std::exception &failure);
[[nodiscard]] QString failureDescription(const std::exception_ptr &failure);

// The last 16384 characters of `text`.
[[nodiscard]] QString keepTail(const QString &text);

} // namespace tessaro
