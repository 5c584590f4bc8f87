// The app library's entry point for hosts: prepares an engine and names the root item to show.
#pragma once

#include <QStringList>
#include <QUrl>

class QQmlEngine;

namespace tessaro {

// Makes the `Tessaro` QML module importable in `engine`. `arguments` are the command-line
// arguments without the program name; the app does not read them.
void initializeEngine(QQmlEngine &engine, const QStringList &arguments = {});

// The root item `TessaroApp`.
[[nodiscard]] QUrl rootItemUrl();

} // namespace tessaro
