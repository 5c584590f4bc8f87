// The one way the program runs yt-dlp. It owns the tools' paths and the arguments every call
// starts with, the user's cookie choice, the gate that a change of the tools takes alone, and the
// calls it runs (so that dispose() ends them). A caller says which call it makes and gets back
// what yt-dlp printed with the kind of refusal decided once from it, or a YtDlpFailure that
// carries that kind: nothing downstream reads yt-dlp's texts, or ours, again.
#pragma once

#include "domain/yt_dlp_refusal.h"
#include "services/tools/bundled_tools.h"
#include "services/tools/tool_process.h"
#include "services/ytdlp/cookie_source.h"
#include "support/failures.h"
#include "support/tool_use_gate.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace tessaro {

// Which call of yt-dlp: the first four reach YouTube and take the user's cookies.
enum class YtDlpCall { download, subtitlePass, listing, streamAddress, update, version };

[[nodiscard]] bool reachesYouTube(YtDlpCall call);

// yt-dlp ended with an error. Reads as a ToolFailure ("label: what yt-dlp printed").
class YtDlpFailure : public ToolFailure {
public:
    YtDlpFailure(YtDlpCall call, YtDlpRefusalNote refusal, QString label, QString message);

    [[nodiscard]] YtDlpCall call() const { return m_call; }
    [[nodiscard]] const YtDlpRefusalNote &refusal() const { return m_refusal; }

private:
    YtDlpCall m_call;
    YtDlpRefusalNote m_refusal;
};

// The call and the refusal of a YtDlpFailure; none for any other failure.
struct YtDlpTrouble {
    YtDlpCall call;
    YtDlpRefusalNote refusal;
};
[[nodiscard]] std::optional<YtDlpTrouble> ytDlpTroubleOf(const std::exception_ptr &failure);

struct YtDlpResult {
    YtDlpCall call = YtDlpCall::version;
    ToolResult output;
    // What yt-dlp's output says went wrong (also a warning of a call that ended well, such as a
    // subtitle pass that YouTube cut short); unknown when it says nothing the table knows.
    YtDlpRefusalNote refusal;

    [[nodiscard]] bool succeeded() const { return output.exitCode == 0; }
    // Raises YtDlpFailure(call, refusal, label, what yt-dlp printed) for a non-zero exit code.
    void requireSuccess(const QString &label) const;
};

// How one call runs.
struct YtDlpCallOptions {
    // Called with each line of standard output.
    ToolProcess::LineCallback onLine;
    std::optional<std::chrono::milliseconds> timeLimit;
    // The caller's runner, stopped with the caller's own work; without one the call gets a
    // runner of its own, which dispose() stops.
    ToolProcess *runner = nullptr;
};

class YtDlp {
public:
    explicit YtDlp(BundledTools tools);
    ~YtDlp();
    YtDlp(const YtDlp &) = delete;
    YtDlp &operator=(const YtDlp &) = delete;

    [[nodiscard]] const BundledTools &tools() const;
    [[nodiscard]] QString executable() const;

    // Where the calls that reach YouTube take the user's cookies from, for every call started
    // after this.
    void setCookies(CookieSource cookies);
    [[nodiscard]] CookieSource cookies() const;

    // The gate every use of the tools passes; a change of the tools (an update, getting tools)
    // takes it alone.
    [[nodiscard]] std::shared_ptr<ToolUseGate> gate() const;
    // One use of the tools, held while any copy lives.
    class Turn {
    public:
        Turn() = default;
        [[nodiscard]] bool isHeld() const { return m_held != nullptr; }

    private:
        friend class YtDlp;
        std::shared_ptr<void> m_held;
    };
    // Waits until no change of the tools holds them back, then counts one use. Raises
    // StoppedFailure ("Processing was stopped.") once disposed.
    QCoro::Task<Turn> enter();

    using Options = YtDlpCallOptions;
    // Runs yt-dlp with `arguments`, after the common arguments and the cookies' for a call that
    // reaches YouTube (the version and the update take only their own, which old releases know
    // too). Raises what ToolProcess::run raises (a stop, a tool that cannot start, a time
    // limit); a non-zero exit code is not a failure here (YtDlpResult::requireSuccess).
    QCoro::Task<YtDlpResult> run(YtDlpCall call, QStringList arguments, Options options = {});
    // The whole command line of a call after the executable, for the calls that are
    // checked without being run. A cookies file appears as it is given.
    [[nodiscard]] QStringList commandLine(YtDlpCall call, const QStringList &arguments) const;

    // Ends the calls running on runners of their own; later calls and enter() raise
    // StoppedFailure. Final.
    void dispose();
    [[nodiscard]] qsizetype runningCalls() const;

private:
    struct Private;
    static QCoro::Task<YtDlpResult> execute(std::shared_ptr<Private> self, YtDlpCall call,
                                            QStringList arguments, Options options);
    std::shared_ptr<Private> d;
};

} // namespace tessaro
