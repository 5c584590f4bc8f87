#include "services/tools/tool_process.h"

#include "services/system/file_work.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <utility>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ToolProcessTexts {
    Q_DECLARE_TR_FUNCTIONS(ToolProcess)
};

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

// Reads and decodes one output stream chunk by chunk into buffers that are reused from chunk to
// chunk: a flood of output then costs no fresh memory per chunk (allocating and returning it
// made page faults the runner's main cost).
//
// Qt 6.4's decoder can carry a sequence that a chunk cuts short into the next call, but when
// that sequence turns out malformed it also swallows the byte after it (a line break, say). So
// the cut-short tail is held back here and decoded with the next chunk, and the decoder itself
// keeps no state between calls.
class Utf8Stream {
public:
    // Everything `device` holds for its current read channel, decoded. Valid until the next call.
    QStringView read(QIODevice &device) {
        const qint64 available = device.bytesAvailable();
        if (available <= 0)
            return {};
        m_bytes.resize(m_carried + available);
        const qint64 got = device.read(m_bytes.data() + m_carried, available);
        return decode(m_carried + std::max<qint64>(got, 0), false);
    }

    // What is left at the end of the stream: a sequence cut short, shown as replacement.
    QStringView finish() { return decode(m_carried, true); }

private:
    QStringView decode(qsizetype size, bool atEnd) {
        const qsizetype complete =
            atEnd ? size : completePrefix(QByteArrayView(m_bytes).first(size));
        // UTF-8 never needs more UTF-16 code units than it has bytes; shrinking keeps capacity.
        m_text.resize(complete);
        const QChar *end =
            m_decoder.appendToBuffer(m_text.data(), QByteArrayView(m_bytes).first(complete));
        m_carried = size - complete;
        std::memmove(m_bytes.data(), m_bytes.constData() + complete, m_carried);
        return QStringView(m_text.constData(), end - m_text.constData());
    }

    // The length of `bytes` without a trailing multi-byte sequence that is not complete yet.
    static qsizetype completePrefix(QByteArrayView bytes) {
        const qsizetype size = bytes.size();
        for (qsizetype i = size - 1; i >= 0 && i >= size - 3; --i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if ((byte & 0xC0) == 0x80)
                continue; // a continuation byte: look further back for its lead
            const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return size - i < length ? i : size;
        }
        return size;
    }

    // Keep a leading byte-order mark as the character it is: the capture shows what was printed.
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                       QStringDecoder::Flag::ConvertInitialBom};
    QByteArray m_bytes;
    QString m_text;
    qsizetype m_carried = 0;
};

#ifdef Q_OS_WIN
// The job every tool runs in. Made once and never closed by us: Windows closes the handle when the
// program ends, however it ends, and then ends every process still in the job, which holds the
// tools and whatever they started (a process started by one in a job is in that job too). The
// program itself stays out of it, so that what it opens for the user (a clip in the player) lives
// on. Null when Windows refuses the job: the tools then run without this guard.
HANDLE toolJob() {
    static const HANDLE job = []() -> HANDLE {
        const HANDLE made = ::CreateJobObjectW(nullptr, nullptr);
        if (!made) {
            qWarning("Tools will not end with the program: no job object: %s",
                     qPrintable(qt_error_string(int(::GetLastError()))));
            return nullptr;
        }
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits,
                                       sizeof(limits))) {
            qWarning("Tools will not end with the program: the job object refused its limit: %s",
                     qPrintable(qt_error_string(int(::GetLastError()))));
            ::CloseHandle(made);
            return nullptr;
        }
        return made;
    }();
    return job;
}

// Makes a job of the tool's own for `process`, which is in toolJob() already and still suspended:
// a stop then ends the tool with everything it started (TerminateJobObject), where ending the
// process alone would leave the child that does the work (yt-dlp.exe's) running until the program
// ends. A job a process joins while in another is nested in that one (Windows 8 and later), so the
// tools still end with the program. No limits: what a tool leaves behind when it ends by itself (a
// clean-up it starts on the way out) is not stopped by the run's end. Null, with a warning, when
// Windows refuses: a stop then ends the tool alone.
HANDLE makeRunJob(HANDLE process, const QString &executable) {
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job && ::AssignProcessToJobObject(job, process))
        return job;
    qWarning("A stop of %s will not end what it started: no job of its own: %s",
             qPrintable(executable), qPrintable(qt_error_string(int(::GetLastError()))));
    if (job)
        ::CloseHandle(job);
    return nullptr;
}
#endif

} // namespace

void ToolResult::requireSuccess(const QString &label) const {
    if (exitCode == 0)
        return;
    QString message = stderrText.trimmed();
    if (message.isEmpty())
        message = stdoutText.trimmed();
    if (message.isEmpty())
        message = ToolProcessTexts::tr("Process exited with code %1.").arg(exitCode);
    throw ToolFailure(label, {}, message);
}

BoundedText::BoundedText(std::function<void(const QString &)> onLine)
    : m_onLine(std::move(onLine)) {}

void BoundedText::add(const QString &chunk) {
    add(QStringView(chunk));
}

void BoundedText::add(QStringView view) {
    appendTail(m_text, view);
    if (!m_onLine)
        return;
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
#ifdef Q_OS_WIN
        // The run's own job goes with the run; what is still in it stays in toolJob().
        if (job)
            ::CloseHandle(job);
#endif
    }

    // Ends the tool: on Windows with everything it started, where it has a job of its own.
    void kill() {
#ifdef Q_OS_WIN
        // 0xf291 is the exit code QProcess::kill() gives, so QProcess reports the end the same way.
        if (job && ::TerminateJobObject(job, 0xf291))
            return;
#endif
        process->kill();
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
            kill();
        }
    }

    void readStdout() {
        process->setReadChannel(QProcess::StandardOutput);
        feed(out, outDecoder.read(*process));
    }
    void readStderr() {
        process->setReadChannel(QProcess::StandardError);
        feed(err, errDecoder.read(*process));
    }

    void readRest() {
        readStdout();
        readStderr();
        feed(out, outDecoder.finish());
        feed(err, errDecoder.finish());
        out.finish();
    }

    static void feed(BoundedText &text, QStringView chunk) {
        if (!chunk.isEmpty())
            text.add(chunk);
    }

    Utf8Stream outDecoder;
    Utf8Stream errDecoder;
    BoundedText out;
    BoundedText err;
    QTimer timer;
    bool timedOut = false;
    bool failedToStart = false;
    QString startError;
#ifdef Q_OS_WIN
    // The new process's handles, held by QProcess; set while QProcess creates it.
    PROCESS_INFORMATION *created = nullptr;
    // The tool's own job (makeRunJob), null before the tool runs or when it could not be made.
    HANDLE job = nullptr;
#endif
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
        run->kill();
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
        throw StoppedFailure(fileWork::stoppedMessage());
    if (shared->current)
        throw StateFailure(ToolProcessTexts::tr("A tool is already running."));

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
                             r->kill();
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
#ifdef Q_OS_LINUX
    // A tool ends with the program, also when the program is killed: a download or an encode for
    // nobody would otherwise run on and keep writing into a work folder. Set in the child between
    // fork and exec. The signal comes when the thread that started the tool ends; tools are
    // started from the event-loop thread, which lasts as long as the program.
    process->setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127); // the program died before the line above
    });
#endif
#ifdef Q_OS_WIN
    // The Windows counterpart: the tool goes into the job that ends with the program (toolJob).
    // It is created suspended and let go only once it is in the job, so that a process it starts
    // at once (yt-dlp.exe restarts itself as its own child) cannot start outside the job, nor
    // outside the run's own job that a stop ends (makeRunJob), which it joins second.
    process->setCreateProcessArgumentsModifier([r](QProcess::CreateProcessArguments *created) {
        created->flags |= CREATE_SUSPENDED;
        r->created = created->processInformation;
    });
#endif
    process->start();
#ifdef Q_OS_WIN
    // start() creates the process synchronously; QProcess keeps its handles until it has seen the
    // process end, which takes the event loop. A failed start has freed them already.
    if (const PROCESS_INFORMATION *created = std::exchange(r->created, nullptr);
        created && !r->failedToStart && process->state() != QProcess::NotRunning) {
        if (const HANDLE job = toolJob();
            job && !::AssignProcessToJobObject(job, created->hProcess)) {
            const int error = int(::GetLastError());
            qWarning("%s will not end with the program: it could not join the job: %s",
                     qPrintable(executable), qPrintable(qt_error_string(error)));
        }
        r->job = makeRunJob(created->hProcess, executable);
        if (::ResumeThread(created->hThread) == DWORD(-1)) {
            // Never to run: the run ends with the reason once QProcess has seen the kill.
            r->failedToStart = true;
            //: %1 is the system's reason.
            r->startError = ToolProcessTexts::tr("Process failed to start: %1")
                                .arg(qt_error_string(int(::GetLastError())));
            r->kill();
        }
    }
#endif
    // The tools read nothing from us; an immediate end of input keeps one that asks from waiting.
    process->closeWriteChannel();

    if (timeout && !r->failedToStart) {
        r->timer.setSingleShot(true);
        QObject::connect(&r->timer, &QTimer::timeout, &r->timer, [r] {
            r->timedOut = true;
            r->kill();
        });
        r->timer.start(*timeout);
    }

    co_await r->ended.wait();

    r->timer.stop();
    if (!r->failedToStart)
        r->readRest();
    shared->current.reset();

    if (shared->stopped)
        throw StoppedFailure(fileWork::stoppedMessage());
    if (r->failedToStart)
        throw ToolFailure(executable, arguments, r->startError);
    if (r->timedOut)
        //: %1 is the tool's path.
        throw TimeoutFailure(ToolProcessTexts::tr("%1 did not respond in time.").arg(executable),
                             std::chrono::duration_cast<std::chrono::microseconds>(*timeout));
    if (r->callbackError)
        std::rethrow_exception(r->callbackError);

    co_return ToolResult{process->exitCode(), r->out.text(), r->err.text()};
}

} // namespace tessaro
