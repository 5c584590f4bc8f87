// Runs one external command-line tool at a time: bounded output capture, an optional line
// callback for standard output, an optional time limit, and a permanent stop.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

struct ToolResult {
    int exitCode = 0;
    QString stdoutText; // the last 16384 UTF-16 code units of standard output
    QString stderrText; // the same for standard error

    // Raises ToolFailure(label, {}, message) for a non-zero exit code.
    void requireSuccess(const QString &label) const;
};

// Keeps the tail of one output stream and splits it into lines for an optional callback.
class BoundedText {
public:
    static constexpr qsizetype cap = 16384;

    explicit BoundedText(std::function<void(const QString &)> onLine = {});

    void add(const QString &chunk);
    void add(QStringView chunk);
    void finish();

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const QString &pending() const { return m_pending; }

private:
    std::function<void(const QString &)> m_onLine;
    QString m_text;
    QString m_pending;
};

class ToolProcess {
public:
    using LineCallback = std::function<void(const QString &)>;

    ToolProcess();
    ~ToolProcess();
    ToolProcess(const ToolProcess &) = delete;
    ToolProcess &operator=(const ToolProcess &) = delete;

    // Raises StoppedFailure ("Processing was stopped."), StateFailure ("A tool is already
    // running."), ToolFailure (cannot start) or TimeoutFailure. A non-zero exit code is not a
    // failure here.
    QCoro::Task<ToolResult> run(QString executable, QStringList arguments,
                                LineCallback onStdout = {},
                                std::optional<std::chrono::milliseconds> timeout = {});

    // Stops for good and kills the running child, if any.
    void dispose();

    [[nodiscard]] bool isStopped() const;
    [[nodiscard]] bool isRunning() const;

private:
    struct Run;
    struct Shared;

    // The run lives in a state that the coroutine shares, so that a runner destroyed while its
    // tool runs leaves the suspended run nothing dangling to touch.
    static QCoro::Task<ToolResult> execute(std::shared_ptr<Shared> shared, QString executable,
                                           QStringList arguments, LineCallback onStdout,
                                           std::optional<std::chrono::milliseconds> timeout);

    std::shared_ptr<Shared> m_shared;
};

} // namespace tessaro
