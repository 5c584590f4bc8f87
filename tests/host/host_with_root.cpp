// The host's start-up and main window with another root item: the QML file given as the only
// argument. Lets tests watch the window while its root is slow or broken.
#include "engine_window.h"

#include "app_main.h"

#include <QGuiApplication>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    tessaro::applyApplicationIdentity();
    return tessaro::host::run(app, QUrl::fromLocalFile(app.arguments().at(1)), {});
}
