// tessaro-clip: makes one clip from the command line with the same application logic, tools,
// cache and remembered folder as the desktop program.
#include "clip_command.h"
#include "command_line.h"
#include "stop_signals.h"
#include "tool_commands.h"

#include "app_main.h"
#include "services/pipeline/work_folders.h"
#include "services/system/ui_language.h"
#include "support/process_end.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <csignal>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifndef Q_OS_WIN
void ignoreSignal(int) {}
#endif

bool standardErrorIsTerminal() {
#ifdef Q_OS_WIN
    return ::_isatty(::_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) == 1;
#endif
}

int run(int argc, char *argv[]) {
#ifndef Q_OS_WIN
    // A reader of standard output that went away must not end the program before it can say
    // where the clip was saved: the write then fails with EPIPE instead. A handler rather than
    // SIG_IGN, so that the tools started later get the default behaviour back on exec. (Windows
    // has no such signal: a write to a closed pipe fails.)
    struct sigaction onBrokenPipe {};
    onBrokenPipe.sa_handler = ignoreSignal;
    sigemptyset(&onBrokenPipe.sa_mask);
    sigaction(SIGPIPE, &onBrokenPipe, nullptr);
#endif

    QCoreApplication app(argc, argv);
    tessaro::applyApplicationIdentity();
    tessaro::uiLanguage::apply(tessaro::uiLanguage::remembered());

    const tessaro::CommandLine commandLine = tessaro::CommandLine::parse(app.arguments());
    switch (commandLine.action) {
    case tessaro::CommandLine::Action::help:
        tessaro::writeText(stdout, tessaro::helpText());
        return 0;
    case tessaro::CommandLine::Action::version:
        tessaro::writeText(stdout,
                           u"tessaro-clip "_s + QCoreApplication::applicationVersion() + u'\n');
        return 0;
    case tessaro::CommandLine::Action::usageError:
        tessaro::writeText(stderr,
                           u"tessaro-clip: "_s + commandLine.error + u'\n' + tessaro::usageHint());
        return 2;
    case tessaro::CommandLine::Action::tools:
    case tessaro::CommandLine::Action::updateYtDlp:
    case tessaro::CommandLine::Action::getTools:
        return tessaro::runToolCommand(commandLine.action);
    case tessaro::CommandLine::Action::clip:
        break;
    }

    // What runs that died left in the temp folder; never waited for.
    tessaro::workFolders::sweepDeadInBackground(QDir::tempPath());
    tessaro::StopSignals stopSignals;
    tessaro::ClipCommand command(commandLine.options, standardErrorIsTerminal());
    QObject::connect(&stopSignals, &tessaro::StopSignals::received, &command,
                     &tessaro::ClipCommand::stop);
    command.setPendingStopCheck([&stopSignals] { stopSignals.deliverPending(); });

    // Started from the loop, so that even an answer given at once can end the loop.
    QTimer::singleShot(0, &command, [&command] {
        [](tessaro::ClipCommand &running) -> QCoro::Task<void> {
            QCoreApplication::exit(co_await running.run());
        }(command);
    });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[]) {
    const int exitCode = run(argc, argv);
#ifdef Q_OS_WIN
    // Everything of ours is done and destroyed here; what is left is the DLLs' own teardown
    // (under wine it hung about one run in seven that had started a tool).
    tessaro::endProcess(exitCode);
#endif
    return exitCode;
}
