#include "support/failures.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct FailuresTexts {
    Q_DECLARE_TR_FUNCTIONS(Failures)
};

} // namespace

Failure::Failure(QString message) : m_message(std::move(message)) {}

const char *Failure::what() const noexcept {
    if (m_what.isEmpty())
        m_what = description().toUtf8();
    return m_what.constData();
}

QString FormatFailure::description() const {
    return FailuresTexts::tr("FormatFailure: %1").arg(message());
}

QString StateFailure::description() const {
    return FailuresTexts::tr("Bad state: %1").arg(message());
}

ToolFailure::ToolFailure(QString label, QStringList arguments, QString message)
    : Failure(std::move(message)), m_label(std::move(label)), m_arguments(std::move(arguments)) {}

QString ToolFailure::description() const {
    QString command = m_label;
    if (!m_arguments.isEmpty())
        command += u' ' + m_arguments.join(u' ');
    //: %1 is what went wrong, %2 the command line that ran (not translated).
    return FailuresTexts::tr("ToolFailure: %1 (command: %2)").arg(message(), command);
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
    //: %1 is how long the wait was (H:MM:SS.uuuuuu), %2 what did not answer in time.
    return FailuresTexts::tr("TimeoutException after %1: %2")
        .arg(formatDuration(m_duration), message());
}

FileSystemFailure::FileSystemFailure(QString message, QString path, QString osError,
                                     Reason reason)
    : Failure(std::move(message)), m_path(std::move(path)), m_osError(std::move(osError)),
      m_reason(reason) {}

QString FileSystemFailure::description() const {
    QString text = FailuresTexts::tr("FileSystemFailure: %1").arg(message());
    if (!m_path.isEmpty())
        //: %1 is the failure so far, %2 the file or folder.
        text = FailuresTexts::tr("%1, path = '%2'").arg(text, m_path);
    if (!m_osError.isEmpty())
        //: %1 is the failure so far, %2 the system's reason ("No space left on device").
        text = FailuresTexts::tr("%1 (OS error: %2)").arg(text, m_osError);
    return text;
}

ArgumentFailure::ArgumentFailure(QString name, QString value, QString message)
    : Failure(message.isEmpty() ? FailuresTexts::tr("Invalid value") : std::move(message)),
      m_name(std::move(name)), m_value(std::move(value)) {}

QString ArgumentFailure::description() const {
    //: %1 names the value's role (not translated), %2 what is wrong with it, %3 the value.
    return FailuresTexts::tr("ArgumentFailure (%1): %2: %3").arg(m_name, message(), m_value);
}

} // namespace tessaro
