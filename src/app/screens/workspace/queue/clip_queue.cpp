#include "screens/workspace/queue/clip_queue.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tessaro {

int progressPercent(double fraction) {
    // `!(fraction > 0)` also catches NaN, which std::clamp would pass through to the conversion.
    const double clamped = !(fraction > 0) ? 0.0 : std::min(fraction, 1.0);
    return int(std::round(clamped * 100));
}

QString jobStatusText(ClipJobStatus status, std::optional<double> progress) {
    QString text = displayWord(status);
    if (isRunning(status) && progress)
        text += u" · "_s + QString::number(progressPercent(*progress)) + u'%';
    return text;
}

QString messageHead(const QString &message) {
    qsizetype start = 0;
    while (start < message.size() && message.at(start).isSpace())
        ++start;
    const qsizetype end = message.indexOf(u'\n', start);
    return message.mid(start, end < 0 ? -1 : end - start);
}

} // namespace tessaro
