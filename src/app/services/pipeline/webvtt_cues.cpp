/*
 * Cuts a WebVTT document down to one stretch of time and moves its times so that the stretch
 * starts at zero. The text is split into blocks at empty lines; the header is kept or supplied,
 * and each later block is copied, dropped or handed to Clipper. Clipper turns times into
 * milliseconds, shifts them and writes them back. A cue that cannot be read is left out and raises
 * no error.
 */
#include "services/pipeline/webvtt_cues.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// hh:mm:ss.ttt with two or more hour digits, or mm:ss.ttt.
const QString timestampPattern = u"(?:(\\d{2,}):)?(\\d{2}):(\\d{2})\\.(\\d{3})"_s;

// More hours than any clip reaches (a clip ends within 2^31 seconds, under 600,000 hours): a
// longer hour field reads as this, still beyond every clip, and the arithmetic cannot overflow.
constexpr qint64 hoursBeyondAnyClip = 10'000'000;

// `first` is the number of the hour group; minutes, seconds and milliseconds are the three groups
// after it. "01:02:03.004" gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
qint64 toMs(const QRegularExpressionMatch &match, int first) {
    const QStringView hourText = match.capturedView(first);
    bool fits = true;
    // The hour group is empty for the mm:ss.ttt form. `fits` turns false when the digits exceed 64
    // bits.
    const qint64 hours = hourText.isEmpty() ? 0 : hourText.toLongLong(&fits);
    const qint64 boundedHours = fits ? std::min(hours, hoursBeyondAnyClip) : hoursBeyondAnyClip;
    return ((boundedHours * 60 + match.captured(first + 1).toLongLong()) * 60 +
            match.captured(first + 2).toLongLong()) *
               1000 +
           match.captured(first + 3).toLongLong();
}

// Expects a time that is not negative, which Clipper::shift ensures. The hours are written even
// when zero, and take more than two digits from 100 on.
QString formatMs(qint64 ms) {
    return QString::asprintf("%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                             ms / 1000 % 60, ms % 1000);
}

// The word must end the line or be followed by a space or tab: "WEBVTT - x" passes, "WEBVTTX" does
// not.
bool startsWithWord(const QString &line, QStringView word) {
    return line.startsWith(word) && (line.size() == word.size() || line.at(word.size()) == u' ' ||
                                     line.at(word.size()) == u'\t');
}

class Clipper {
public:
    // The length must not be negative, since std::clamp in shift needs its lower bound not to
    // exceed the upper.
    Clipper(qint64 startMs, qint64 lengthMs) : m_start(startMs), m_length(lengthMs) {}

    // The cue moved onto the clip's timeline, or an empty list when it lies outside.
    [[nodiscard]] QStringList cue(const QStringList &block) const {
        // Groups 1 to 4 are the start time, 5 to 8 the end time, and 9 is the rest of the line,
        // the cue settings with their leading space.
        static const QRegularExpression timing(
            u"^\\s*"_s + timestampPattern + u"[ \\t]+-->[ \\t]+"_s + timestampPattern + u"(.*)$"_s);
        // A cue is an optional identifier line, the timing line and the text.
        const qsizetype at = block.first().contains(u"-->"_s) ? 0 : 1;
        if (at >= block.size())
            return {};
        const QRegularExpressionMatch match = timing.match(block.at(at));
        if (!match.hasMatch())
            return {};
        const qint64 begin = toMs(match, 1);
        const qint64 end = toMs(match, 5);
        // A cue that only touches the clip is outside. For a clip from 10000 lasting 5000, one
        // ending at 10000 or beginning at 15000 is dropped.
        if (end <= m_start || begin >= m_start + m_length)
            return {};
        QStringList result = block.mid(0, at);
        // A cue across an edge is trimmed: in that same clip, 8000 to 12000 becomes 0 to 2000.
        result << formatMs(shift(begin)) + u" --> "_s + formatMs(shift(end)) + match.captured(9);
        for (qsizetype i = at + 1; i < block.size(); ++i)
            result << shiftInline(block.at(i));
        return result;
    }

private:
    [[nodiscard]] qint64 shift(qint64 ms) const {
        return std::clamp(ms - m_start, qint64(0), m_length);
    }

    // Times inside the cue text, such as <00:00:11.000>, need the same shift as the timing line or
    // they would no longer fall within their cue.
    [[nodiscard]] QString shiftInline(const QString &line) const {
        static const QRegularExpression inlineTime(u"<"_s + timestampPattern + u">"_s);
        QString result;
        // The end of the last match; the text from here to the next match is copied unchanged.
        qsizetype done = 0;
        for (auto it = inlineTime.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            result += QStringView(line).mid(done, match.capturedStart() - done);
            result += u'<' + formatMs(shift(toMs(match, 1))) + u'>';
            done = match.capturedEnd();
        }
        result += QStringView(line).mid(done);
        return result;
    }

    qint64 m_start;
    qint64 m_length;
};

} // namespace

QString clipWebVtt(const QString &document, qint64 startMs, qint64 lengthMs) {
    QString text = document;
    // With the byte order mark left in, the first line would not be recognised as the header and
    // the header block would be dropped.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Pairs go first: replacing each '\r' alone would turn "\r\n" into two line breaks and so end
    // a block after every line.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');

    // Blocks are separated by one or more empty lines.
    QList<QStringList> blocks;
    QStringList current;
    for (const QString &line : text.split(u'\n')) {
        if (!line.isEmpty()) {
            current << line;
        } else if (!current.isEmpty()) {
            blocks << current;
            current.clear();
        }
    }
    if (!current.isEmpty())
        blocks << current;

    QStringList out;
    qsizetype first = 0;
    if (!blocks.isEmpty() && startsWithWord(blocks.first().first(), u"WEBVTT")) {
        out << blocks.first().join(u'\n');
        first = 1;
    } else {
        out << u"WEBVTT"_s;
    }

    const Clipper clipper(startMs, lengthMs);
    bool cuesBegan = false;
    for (qsizetype i = first; i < blocks.size(); ++i) {
        const QStringList &block = blocks.at(i);
        const QString &head = block.first();
        // The second line is looked at too, because an identifier may stand above the timing line.
        const bool isCue =
            head.contains(u"-->"_s) || (block.size() > 1 && block.at(1).contains(u"-->"_s));
        if (!isCue) {
            // Style sheets and regions belong before the first cue; comments are not needed.
            if (!cuesBegan && (startsWithWord(head, u"STYLE") || startsWithWord(head, u"REGION")))
                out << block.join(u'\n');
            continue;
        }
        // Set even if the cue turns out to lie outside the clip, so a style sheet after it is
        // still dropped.
        cuesBegan = true;
        const QStringList cue = clipper.cue(block);
        if (!cue.isEmpty())
            out << cue.join(u'\n');
    }
    // With no cue inside the clip the result is still a valid document, at least "WEBVTT" and a
    // line break.
    return out.join(u"\n\n"_s) + u'\n';
}

} // namespace tessaro
