#include "support/failures.h"

using namespace Qt::StringLiterals;

namespace tessaro {

Failure::Failure(QString message) : m_message(std::move(message)) {}

const char *Failure::what() const noexcept {
    if (m_what.isEmpty())
        m_what = description().toUtf8();
    return m_what.constData();
}

QString FormatFailure::description() const { return u"FormatFailure: "_s + message(); }

QString StateFailure::description() const { return u"Bad state: "_s + message(); }

ToolFailure::ToolFailure(QString label, QStringList arguments, QString message)
    : Failure(std::move(message)), m_label(std::move(label)), m_arguments(std::move(arguments)) {}

QString ToolFailure::description() const {
    QString command = m_label;
    if (!m_arguments.isEmpty())
        command += u' ' + m_arguments.join(u' ');
    return u"ToolFailure: "_s + message() + u" (command: "_s + command + u')';
}

TimeoutFailure::TimeoutFailure(QString message, std::chrono::microseconds duration)
    : Failure(std::move(message)), m_duration(duration) {}

QString TimeoutFailure::formatDuration(std::chrono::microseconds duration) {
    const bool negative = duration.count() < 0;
    const qint64 total = negative ? -duration.count() : duration.count();
    const qint64 micros = total % 1000000;
    const qint64 secondsTotal = total / 1000000;
    return u"%1%2:%3:%4.%5"_s.arg(negative ? u"-"_s : QString())
        .arg(secondsTotal / 3600)
        .arg((secondsTotal / 60) % 60, 2, 10, QChar(u'0'))
        .arg(secondsTotal % 60, 2, 10, QChar(u'0'))
        .arg(micros, 6, 10, QChar(u'0'));
}

QString TimeoutFailure::description() const {
    return u"TimeoutException after "_s + formatDuration(m_duration) + u": "_s + message();
}

FileSystemFailure::FileSystemFailure(QString message, QString path, QString osError,
                                     Reason reason)
    : Failure(std::move(message)), m_path(std::move(path)), m_osError(std::move(osError)),
      m_reason(reason) {}

QString FileSystemFailure::description() const {
    QString text = u"FileSystemFailure: "_s + message();
    if (!m_path.isEmpty())
        text += u", path = '"_s + m_path + u'\'';
    if (!m_osError.isEmpty())
        text += u" (OS error: "_s + m_osError + u')';
    return text;
}

ArgumentFailure::ArgumentFailure(QString name, QString value, QString message)
    : Failure(std::move(message)), m_name(std::move(name)), m_value(std::move(value)) {}

QString ArgumentFailure::description() const {
    return u"ArgumentFailure ("_s + m_name + u"): "_s + message() + u": "_s + m_value;
}

} // namespace tessaro
