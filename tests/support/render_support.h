// Helpers for tests that draw real frames: where renders are saved for a look by eye, and the
// frame on screen once the window has drawn one.
#pragma once

#include <QDir>
#include <QImage>
#include <QQuickView>
#include <QSignalSpy>

namespace tessaro::test {

// build/renders (or a folder under the temporary folder outside a build), created on demand.
inline QString rendersFolder() {
    using namespace Qt::StringLiterals;
    const QString folder =
        qEnvironmentVariable("TESSARO_BINARY_DIR", QDir::tempPath()) + u"/renders"_s;
    QDir().mkpath(folder);
    return folder;
}

// The frame on screen after the next one is drawn; null when none is drawn in time.
inline QImage grabFrame(QQuickWindow &window, int timeoutMs = 20000) {
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.update();
    if (!swapped.wait(timeoutMs))
        return {};
    return window.grabWindow();
}

} // namespace tessaro::test
