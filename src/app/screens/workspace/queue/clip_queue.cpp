#include "screens/workspace/queue/clip_queue.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tessaro {

namespace {
struct ClipQueueTexts {
    Q_DECLARE_TR_FUNCTIONS(ClipQueue)
};
} // namespace

int progressPercent(double fraction) {
    // `!(fraction > 0)` also catches NaN, which std::clamp would pass through to the conversion.
    const double clamped = !(fraction > 0) ? 0.0 : std::min(fraction, 1.0);
    return int(std::round(clamped * 100));
}

QString jobStatusText(ClipJobStatus status, std::optional<double> progress) {
    if (!isRunning(status) || !progress)
        return displayWord(status);
    //: A running clip's state and how far it is, in percent: "Downloading · 13%".
    return ClipQueueTexts::tr("%1 · %2%")
        .arg(displayWord(status), QLocale().toString(progressPercent(*progress)));
}

QString messageHead(const QString &message) {
    qsizetype start = 0;
    while (start < message.size() && message.at(start).isSpace())
        ++start;
    const qsizetype end = message.indexOf(u'\n', start);
    return message.mid(start, end < 0 ? -1 : end - start);
}

} // namespace tessaro
