// How a running job's state reads on standard error: a live line that a terminal redraws in
// place, or, when the output goes to a file or a pipe, a log line per status change and per
// whole ten percent so that logs stay short.
#pragma once

#include "domain/clip_job.h"

#include <QString>

#include <optional>

namespace tessaro {

class ProgressLine {
public:
    // The status word, a bar and the percentage: "Cutting     [#####-----]  50%". Every line
    // has the same width, so redrawing needs no erasing; an unknown fraction leaves the bar
    // dotted and the percentage blank.
    [[nodiscard]] static QString render(ClipJobStatus status, std::optional<double> progress,
                                        int barWidth = 30);

    // `line` followed by the video's title, cut to `maxLength` characters with "…"; `line` alone
    // while the title is not known. The title never changes once known, so a redrawn line only
    // ever grows by it once.
    [[nodiscard]] static QString withTitle(const QString &line, const std::optional<QString> &title,
                                           int maxLength = 60);

    // The log line for this state ("Downloading", "Downloading 40%"), or none when it repeats
    // the last one at a grain of ten percent.
    [[nodiscard]] std::optional<QString> logLine(ClipJobStatus status,
                                                 std::optional<double> progress);

private:
    std::optional<ClipJobStatus> m_status;
    std::optional<int> m_tenths;
};

} // namespace tessaro
