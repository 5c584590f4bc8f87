#include "services/tool_process.h"

#include "support/failures.h"

#include <QProcess>
#include <QStringDecoder>
#include <QTimer>

#include <coroutine>
#include <utility>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Appends `piece` to `target` and keeps only the last `BoundedText::cap` code units, without
// copying more than the cap when the piece alone is longer.
void appendTail(QString &target, QStringView piece) {
    if (piece.size() >= BoundedText::cap) {
        target = piece.right(BoundedText::cap).toString();
        return;
    }
    target.append(piece);
    if (target.size() > BoundedText::cap)
        target.remove(0, target.size() - BoundedText::cap);
}

// Lets a coroutine sleep until a signal handler wakes it. The resume is posted to the event loop
// instead of running inside the handler, so that QProcess is no longer on the stack when the run
// ends and deletes it.
class Wakeup {
public:
    void fire() {
        if (m_fired)
            return;
        m_fired = true;
        if (auto waiter = std::exchange(m_waiter, {}))
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
    }

    // The awaiter only points here: g++ 12 may copy an awaiter that is co_awaited by reference.
    struct Awaiter {
        Wakeup *wakeup;
        [[nodiscard]] bool await_ready() const noexcept { return wakeup->m_fired; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { wakeup->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] Awaiter wait() { return Awaiter{this}; }

private:
    bool m_fired = false;
    std::coroutine_handle<> m_waiter;
};

QStringDecoder utf8Decoder() {
    // Keep a leading byte-order mark as the character it is: the capture shows what the tool
    // printed.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
}

// Qt 6.4's decoder has no flush: bytes of a sequence that the stream cut short would vanish.
// Decoding one more ASCII byte makes the decoder emit its replacement for them.
QString flush(QStringDecoder &decoder) {
    QString rest = decoder(QByteArrayView("\n", 1));
    rest.chop(1);
    return rest;
}

} // namespace

void ToolResult::requireSuccess(const QString &label) const {
    if (exitCode == 0)
        return;
    QString message = stderrText.trimmed();
    if (message.isEmpty())
        message = stdoutText.trimmed();
    if (message.isEmpty())
        message = u"Process exited with code %1."_s.arg(exitCode);
    throw ToolFailure(label, {}, message);
}

BoundedText::BoundedText(std::function<void(const QString &)> onLine)
    : m_onLine(std::move(onLine)) {}

void BoundedText::add(const QString &chunk) {
    appendTail(m_text, chunk);
    if (!m_onLine)
        return;
    const QStringView view(chunk);
    qsizetype start = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        // A line is held to the same cap as the pending text, so a long line reads the same
        // however the pipe happened to cut the stream into chunks.
        appendTail(m_pending, view.sliced(start, i - start));
        start = i + 1;
        const QString line = std::exchange(m_pending, QString());
        if (!line.isEmpty())
            m_onLine(line);
    }
    appendTail(m_pending, view.sliced(start));
}

void BoundedText::finish() {
    if (m_onLine && !m_pending.isEmpty())
        m_onLine(m_pending);
}

struct ToolProcess::Shared {
    bool stopped = false;
    std::shared_ptr<Run> current;
};

// One tool run: the child, its decoders and accumulators, the timer and what ended the run.
struct ToolProcess::Run {
    explicit Run(LineCallback onStdout)
        : out(onStdout
                  ? LineCallback([this, onStdout](const QString &line) { deliver(onStdout, line); })
                  : LineCallback()) {}

    ~Run() {
        timer.stop();
        // Only reached with a live child when the application goes down mid-run; keep the
        // handlers, which point into this object, from running during QProcess's own clean-up.
        if (process)
            process->disconnect();
    }

    void deliver(const LineCallback &onStdout, const QString &line) {
        if (callbackError)
            return;
        try {
            onStdout(line);
        } catch (...) {
            // A throwing callback cannot unwind through Qt's signal delivery; the run ends with
            // its failure instead, and the tool is not left printing to nobody.
            callbackError = std::current_exception();
            process->kill();
        }
    }

    void readStdout() { out.add(outDecoder(process->readAllStandardOutput())); }
    void readStderr() { err.add(errDecoder(process->readAllStandardError())); }

    void readRest() {
        readStdout();
        readStderr();
        if (const QString rest = flush(outDecoder); !rest.isEmpty())
            out.add(rest);
        if (const QString rest = flush(errDecoder); !rest.isEmpty())
            err.add(rest);
        out.finish();
    }

    QStringDecoder outDecoder = utf8Decoder();
    QStringDecoder errDecoder = utf8Decoder();
    BoundedText out;
    BoundedText err;
    QTimer timer;
    bool timedOut = false;
    bool failedToStart = false;
    QString startError;
    std::exception_ptr callbackError;
    Wakeup ended;
    // Last, so that it goes first: its clean-up must not outlive what the handlers use.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
};

ToolProcess::ToolProcess() : m_shared(std::make_shared<Shared>()) {}

ToolProcess::~ToolProcess() {
    // A runner that goes away takes its tool with it; a run still suspended ends with the stop.
    dispose();
}

bool ToolProcess::isStopped() const {
    return m_shared->stopped;
}

bool ToolProcess::isRunning() const {
    return m_shared->current != nullptr;
}

void ToolProcess::dispose() {
    m_shared->stopped = true;
    if (const auto &run = m_shared->current)
        run->process->kill();
}

QCoro::Task<ToolResult> ToolProcess::run(QString executable, QStringList arguments,
                                         LineCallback onStdout,
                                         std::optional<std::chrono::milliseconds> timeout) {
    return execute(m_shared, std::move(executable), std::move(arguments), std::move(onStdout),
                   timeout);
}

QCoro::Task<ToolResult> ToolProcess::execute(std::shared_ptr<Shared> shared, QString executable,
                                             QStringList arguments, LineCallback onStdout,
                                             std::optional<std::chrono::milliseconds> timeout) {
    if (shared->stopped)
        throw StateFailure(u"Processing was stopped."_s);
    if (shared->current)
        throw StateFailure(u"A tool is already running."_s);

    const auto run = std::make_shared<Run>(std::move(onStdout));
    shared->current = run;
    Run *const r = run.get();
    QProcess *const process = r->process.get();

    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [r] { r->readStdout(); });
    QObject::connect(process, &QProcess::readyReadStandardError, process, [r] { r->readStderr(); });
    QObject::connect(process, &QProcess::started, process,
                     [r, weak = std::weak_ptr<Shared>(shared)] {
                         const auto owner = weak.lock();
                         if (!owner || owner->stopped)
                             r->process->kill();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [r](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        r->failedToStart = true;
        r->startError = r->process->errorString();
        r->ended.fire();
    });
    QObject::connect(process, &QProcess::finished, process, [r] { r->ended.fire(); });

    process->setProgram(executable);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start();
    // The tools read nothing from us; an immediate end of input keeps one that asks from waiting.
    process->closeWriteChannel();

    if (timeout && !r->failedToStart) {
        r->timer.setSingleShot(true);
        QObject::connect(&r->timer, &QTimer::timeout, &r->timer, [r] {
            r->timedOut = true;
            r->process->kill();
        });
        r->timer.start(*timeout);
    }

    co_await r->ended.wait();

    r->timer.stop();
    if (!r->failedToStart)
        r->readRest();
    shared->current.reset();

    if (shared->stopped)
        throw StateFailure(u"Processing was stopped."_s);
    if (r->failedToStart)
        throw ToolFailure(executable, arguments, r->startError);
    if (r->timedOut)
        throw TimeoutFailure(executable + u" did not respond in time."_s,
                             std::chrono::duration_cast<std::chrono::microseconds>(*timeout));
    if (r->callbackError)
        std::rethrow_exception(r->callbackError);

    co_return ToolResult{process->exitCode(), r->out.text(), r->err.text()};
}

} // namespace tessaro
