#include "domain/time_text.h"

#include "support/failures.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct TimeTextTexts {
    Q_DECLARE_TR_FUNCTIONS(TimeText)
};

// ASCII digits of any length as a number, or none above the largest time: a long run of digits
// is out of range, never an overflow.
std::optional<qint64> boundedNumber(QStringView digits) {
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    digits = digits.mid(first);
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > maxTimeSeconds)
        return std::nullopt;
    return value;
}

} // namespace

qint64 parseTimeText(const QString &text, const QString &label) {
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(u"[0-9]+"_s));
    static const QRegularExpression colon(
        QRegularExpression::anchoredPattern(u"([0-9]+):([0-9]{1,2})(?::([0-9]{1,2}))?"_s));
    static const QRegularExpression units(
        QRegularExpression::anchoredPattern(u"(?:([0-9]+)h)?(?:([0-9]+)m)?(?:([0-9]+)s)?"_s));

    const QString value = text.trimmed().toLower();
    std::optional<qint64> result;
    if (const auto match = plain.match(value); match.hasMatch()) {
        result = boundedNumber(value);
    } else if (const auto match = colon.match(value); match.hasMatch()) {
        const std::optional<qint64> first = boundedNumber(match.capturedView(1));
        // One or two digits each, so these cannot overflow.
        const qint64 second = match.capturedView(2).toLongLong();
        const bool hasThird = match.hasCaptured(3);
        const qint64 third = hasThird ? match.capturedView(3).toLongLong() : 0;
        if (first && second <= 59 && third <= 59)
            result = hasThird ? *first * 3600 + second * 60 + third : *first * 60 + second;
    } else if (const auto match = units.match(value); match.hasMatch() && !value.isEmpty()) {
        qint64 total = 0;
        bool inRange = true;
        constexpr std::array<std::pair<int, qint64>, 3> factors{{{1, 3600}, {2, 60}, {3, 1}}};
        for (const auto &[group, factor] : factors) {
            if (!match.hasCaptured(group))
                continue;
            const std::optional<qint64> number = boundedNumber(match.capturedView(group));
            inRange = inRange && number.has_value();
            total += number.value_or(0) * factor;
        }
        if (inRange)
            result = total;
    }
    if (!result || *result < 0 || *result > maxTimeSeconds)
        //: %1 names the time that was given ("Start", "End", "URL timestamp"). The forms
        //: mm:ss, hh:mm:ss and 1h2m3s are what the user types and stay as they are.
        throw FormatFailure(
            TimeTextTexts::tr("%1 must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s.")
                .arg(label));
    return *result;
}

QString startTimeLabel() {
    //: The clip's start time field, named in form errors.
    return TimeTextTexts::tr("Start");
}

QString endTimeLabel() {
    //: The clip's end time field, named in form errors.
    return TimeTextTexts::tr("End");
}

QString formatTimestamp(qint64 seconds) {
    // Times are never negative here; should one arrive, it reads as a signed duration rather
    // than as mixed-sign fields.
    const bool negative = seconds < 0;
    const quint64 magnitude = negative ? 0 - quint64(seconds) : quint64(seconds);
    const quint64 hours = magnitude / 3600;
    const quint64 minutes = (magnitude % 3600) / 60;
    const quint64 secs = magnitude % 60;
    QString text = negative ? u"-"_s : QString();
    if (hours > 0)
        text += QString::number(hours) + u':';
    text += u"%1:%2"_s.arg(minutes, 2, 10, QChar(u'0')).arg(secs, 2, 10, QChar(u'0'));
    return text;
}

} // namespace tessaro

namespace tessaro {

std::optional<QString> nudgeTimeText(const QString &text, qint64 deltaSeconds,
                                     std::optional<qint64> lengthSeconds) {
    const QString typed = text.trimmed().toLower();
    qint64 value = 0;
    if (!typed.isEmpty()) {
        try {
            value = parseTimeText(typed, QString());
        } catch (const FormatFailure &) {
            return std::nullopt;
        }
    }
    const qint64 upper = std::min(lengthSeconds.value_or(maxTimeSeconds), maxTimeSeconds);
    const qint64 moved = std::clamp(value + deltaSeconds, qint64(0), std::max(upper, qint64(0)));
    const auto padded = [](qint64 number, qsizetype width) {
        return QString::number(number).rightJustified(width, u'0');
    };
    const QStringList colonParts = typed.split(u':');
    if (typed.isEmpty())
        return formatTimestamp(moved);
    if (colonParts.size() == 1 && typed.back().isDigit())
        return QString::number(moved);
    if (colonParts.size() == 2) {
        return padded(moved / 60, colonParts[0].size()) + u':' + padded(moved % 60, 2);
    }
    if (colonParts.size() == 3) {
        return padded(moved / 3600, colonParts[0].size()) + u':' + padded(moved % 3600 / 60, 2) +
               u':' + padded(moved % 60, 2);
    }
    // Units: from the largest one the text used down to seconds, the empty ones left out.
    const qint64 top = typed.contains(u'h') ? 3600 : typed.contains(u'm') ? 60 : 1;
    QString written;
    qint64 rest = moved;
    for (const auto &[factor, unit] :
         {std::pair{qint64(3600), u'h'}, std::pair{qint64(60), u'm'}, std::pair{qint64(1), u's'}}) {
        if (factor > top)
            continue;
        const qint64 amount = rest / factor;
        rest %= factor;
        if (amount > 0 || (factor == 1 && written.isEmpty()))
            written += QString::number(amount) + unit;
    }
    return written;
}

} // namespace tessaro
