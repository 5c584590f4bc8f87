// The failure kinds every part of the app raises. Failures are thrown by value and caught by
// const reference; each carries what a user-facing rendering needs and a general description.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <optional>

namespace tessaro {

class Failure : public std::exception {
public:
    explicit Failure(QString message);

    [[nodiscard]] const QString &message() const { return m_message; }
    // The default one-line text form of the failure, with a word for its kind.
    [[nodiscard]] virtual QString description() const = 0;
    const char *what() const noexcept override;

private:
    QString m_message;
    mutable QByteArray m_what;
};

// Bad input or bad media; the message is meant for the user as it stands.
class FormatFailure : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString description() const override;
};

// An operation called in a state that does not allow it ("A tool is already running." and the
// like).
class StateFailure : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString description() const override;
};

// Work that ended because it was asked to: a Stop, a cancel, the program closing ("Processing was
// stopped."). Nothing went wrong, so callers may stay quiet about it; any other state failure is
// a fault to report. It reads as a state failure.
class StoppedFailure : public StateFailure {
public:
    using StateFailure::StateFailure;
};

// An external tool that could not start or exited with an error. The label stands in the place of
// the program name: the executable's path, or the step that ran it ("Download failed").
class ToolFailure : public Failure {
public:
    ToolFailure(QString label, QStringList arguments, QString message);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const QStringList &arguments() const { return m_arguments; }
    [[nodiscard]] QString description() const override;

private:
    QString m_label;
    QStringList m_arguments;
};

class TimeoutFailure : public Failure {
public:
    TimeoutFailure(QString message, std::chrono::microseconds duration);

    [[nodiscard]] std::chrono::microseconds duration() const { return m_duration; }
    [[nodiscard]] QString description() const override;

    // H:MM:SS.uuuuuu, hours without leading zeros.
    [[nodiscard]] static QString formatDuration(std::chrono::microseconds duration);

private:
    std::chrono::microseconds m_duration;
};

class FileSystemFailure : public Failure {
public:
    enum class Reason { other, alreadyExists, notFound, accessDenied };

    FileSystemFailure(QString message, QString path, QString osError = {},
                      Reason reason = Reason::other);

    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] const QString &osError() const { return m_osError; }
    [[nodiscard]] Reason reason() const { return m_reason; }
    [[nodiscard]] bool alreadyExists() const { return m_reason == Reason::alreadyExists; }
    [[nodiscard]] QString description() const override;

private:
    QString m_path;
    QString m_osError;
    Reason m_reason;
};

// A caller passed a value the operation does not accept.
class ArgumentFailure : public Failure {
public:
    // Without a message, the failure says "Invalid value".
    ArgumentFailure(QString name, QString value, QString message = {});

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] QString description() const override;

private:
    QString m_name;
    QString m_value;
};

} // namespace tessaro
