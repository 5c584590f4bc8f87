// The desktop host: platform start-up, the Qt application and the main window with the app
// library's root item, the event loop and the exit code.
#include "engine_window.h"

#include "app_main.h"

#include <QGuiApplication>

#ifdef Q_OS_WIN
#include "win/win_com.h"
#include "win/win_command_line.h"
#include "win/win_console.h"
#include "win/win_identity.h"
#endif

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
#ifdef Q_OS_WIN
    // Before anything else: a console for diagnostics where there is one, then the identity that
    // taskbar grouping and notifications go by.
    tessaro::win::attachConsole();
    if (!tessaro::win::setApplicationIdentity())
        return 1;
    const tessaro::win::ComApartment com;
    QStringList arguments;
    for (const std::string &argument : tessaro::win::commandLineArguments())
        arguments.append(QString::fromStdString(argument));
#endif

    QGuiApplication app(argc, argv);
#ifndef Q_OS_WIN
    const QStringList arguments = app.arguments().mid(1);
#endif
    tessaro::applyApplicationIdentity();
    QGuiApplication::setDesktopFileName(u"com.morvane.tessaro"_s);
    QGuiApplication::setWindowIcon(tessaro::applicationIcon());
    return tessaro::host::run(app, tessaro::rootItemUrl(), arguments);
}
