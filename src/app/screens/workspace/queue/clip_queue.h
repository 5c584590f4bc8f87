// The texts of the clip queue that follow rules: a job's status with its progress, and the head
// of an error or warning block. The job list model serves them as roles; QML only lays them out.
#pragma once

#include "domain/clip_job.h"

#include <QString>

#include <optional>

namespace tessaro {

// A progress fraction as a whole percentage: clamped to 0..1, times 100, halves rounded away
// from zero (0.125 gives 13, 0.4996 gives 50).
[[nodiscard]] int progressPercent(double fraction);

// "Downloading · 13%" while a running job has a progress value, else the status word alone.
[[nodiscard]] QString jobStatusText(ClipJobStatus status, std::optional<double> progress);

// The line a closed message block shows: the message without its leading white space, up to its
// first line feed.
[[nodiscard]] QString messageHead(const QString &message);

} // namespace tessaro
