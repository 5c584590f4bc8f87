// The desktop host: platform start-up, the Qt application and the main window with the app
// library's root item, the event loop and the exit code.
#include "engine_window.h"

#include "app_main.h"
#include "support/application_id.h"

#include <QGuiApplication>

#include <optional>

#ifdef Q_OS_WIN
#include "win/win_com.h"
#include "win/win_command_line.h"
#include "win/win_console.h"
#include "win/win_identity.h"
#include "support/process_end.h"
#endif

using namespace Qt::StringLiterals;

namespace {

int runApplication(int argc, char *argv[], const std::optional<QStringList> &givenArguments) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = givenArguments.value_or(app.arguments().mid(1));
    tessaro::applyApplicationIdentity();
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSARO_APPLICATION_ID));
    QGuiApplication::setWindowIcon(tessaro::applicationIcon());
    return tessaro::host::run(app, tessaro::rootItemUrl(), arguments);
}

} // namespace

int main(int argc, char *argv[]) {
#ifdef Q_OS_WIN
    // Before anything else: a console for diagnostics where there is one, then the identity that
    // taskbar grouping and notifications go by.
    tessaro::win::attachConsole();
    if (!tessaro::win::setApplicationIdentity())
        return 1;
    QStringList arguments;
    for (const std::string &argument : tessaro::win::commandLineArguments())
        arguments.append(QString::fromStdString(argument));
    int exitCode = 0;
    {
        const tessaro::win::ComApartment com;
        exitCode = runApplication(argc, argv, arguments);
    }
    // Everything of ours has shut down: the window, the engine, the queue with its tools, the
    // application, COM. Nothing of the DLLs' own teardown matters once the process is gone.
    tessaro::endProcess(exitCode);
#else
    return runApplication(argc, argv, std::nullopt);
#endif
}
