#include "progress_line.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// The longest status word in the current language, so the bar always starts in the same column.
qsizetype statusWidth() {
    qsizetype width = 0;
    for (const ClipJobStatus status :
         {ClipJobStatus::queued, ClipJobStatus::downloading, ClipJobStatus::cutting,
          ClipJobStatus::completed, ClipJobStatus::failed, ClipJobStatus::stopped,
          ClipJobStatus::waiting})
        width = std::max(width, displayWord(status).size());
    return width;
}

double clamped(double fraction) {
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

// Rounded down: a job shows 100 % only when it really is complete.
int percent(double fraction) {
    return int(std::floor(clamped(fraction) * 100.0));
}

} // namespace

QString ProgressLine::render(ClipJobStatus status, std::optional<double> progress, int barWidth) {
    QString line = displayWord(status).leftJustified(statusWidth()) + u" ["_s;
    if (progress) {
        const int filled = int(std::floor(clamped(*progress) * barWidth));
        line += QString(filled, u'#') + QString(barWidth - filled, u'-') + u"] "_s +
                QString::number(percent(*progress)).rightJustified(3) + u'%';
    } else {
        line += QString(barWidth, u'.') + u"]     "_s;
    }
    return line;
}

QString ProgressLine::withTitle(const QString &line, const std::optional<QString> &title,
                                int maxLength) {
    if (!title || title->isEmpty())
        return line;
    QString shown = *title;
    if (shown.size() > maxLength) {
        qsizetype cut = maxLength - 1;
        // Not between the halves of a surrogate pair.
        if (shown.at(cut).isLowSurrogate())
            --cut;
        shown = shown.left(cut) + u'…';
    }
    return line + u"  "_s + shown;
}

std::optional<QString> ProgressLine::logLine(ClipJobStatus status, std::optional<double> progress) {
    const std::optional<int> tenths =
        progress ? std::optional<int>(percent(*progress) / 10) : std::nullopt;
    const bool statusChanged = status != m_status;
    const bool stepped = tenths && tenths != m_tenths;
    m_status = status;
    if (statusChanged || tenths)
        m_tenths = tenths;
    if (!statusChanged && !stepped)
        return std::nullopt;
    QString line = displayWord(status);
    if (progress)
        line += u' ' + QString::number(percent(*progress)) + u'%';
    return line;
}

} // namespace tessaro
