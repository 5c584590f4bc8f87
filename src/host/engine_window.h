// The main window: the QML engine with the app library's root item, shown once the root exists.
#pragma once

#include <QQuickView>
#include <QStringList>
#include <QUrl>

class QGuiApplication;

namespace tessaro::host {

class EngineWindow : public QQuickView {
    Q_OBJECT

public:
    // `arguments` are the command-line arguments without the program name, for the app library.
    explicit EngineWindow(const QStringList &arguments);

    // Creates the root item from `root` while the window is still hidden, then shows the window in
    // its normal state at its place and size. False when the root cannot be created.
    bool open(const QUrl &root);
};

// Shows `root` in the main window and runs the event loop until the window is closed. Returns the
// process's exit code: 0 after a normal close, 1 when the root cannot be created.
int run(QGuiApplication &app, const QUrl &root, const QStringList &arguments);

} // namespace tessaro::host
