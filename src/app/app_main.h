// The app library's entry point for front ends: the application's identity, and for a window host
// an engine prepared for the root item and the root item to show.
#pragma once

#include "services/tools/bundled_tools.h"

#include <QIcon>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

class QObject;
class QQmlEngine;

namespace tessaro {

// Names the application and its organisation. Every front end calls this before it touches
// QSettings or QStandardPaths, so that all of them share one preference store and one cache.
void applyApplicationIdentity();

// "Tessaro! – Paste a Link. Grab Your Clip.": the main window's title.
[[nodiscard]] QString applicationTitle();

// Makes the `Tessaro` QML module importable in `engine` and sets the one supported locale,
// English (United States). `arguments` are the command-line arguments without the program name;
// the app does not read them.
void initializeEngine(QQmlEngine &engine, const QStringList &arguments = {});

// The application icon at every size it is drawn in (16 to 256 pixels), for the windows of every
// front end; the same artwork as the installed desktop icon and the Windows resource.
[[nodiscard]] QIcon applicationIcon();

// Builds what the root item works with: the one application controller, owned by `engine`. The
// answer is the root item's initial properties, which hand it over. Also starts, in the
// background, the sweep of the work folders that runs which died left in the temp folder.
// `tools`: the install's tools folders unless given.
[[nodiscard]] QVariantMap createApplication(QQmlEngine &engine,
                                            std::optional<BundledTools> tools = std::nullopt);

// Ends the application's work before the process ends, as the application is about to quit (the
// user quit, or the session ends): stops the running clips and listings, whose tools are killed,
// and runs the event loop until they have removed their work folders, for at most `limit`. What
// is left then is swept by a later start.
void finishWork(QQmlEngine &engine, std::chrono::milliseconds limit);

// Calls `apply` with whether the dark theme shows in `engine`, at once and whenever that changes,
// for as long as `context` lives: what the host draws itself (the window frame) follows the theme
// the user chose, not only the system's. Call it once the root item is loaded.
void followDarkTheme(QQmlEngine &engine, QObject *context, std::function<void(bool dark)> apply);

// The root item `TessaroApp`.
[[nodiscard]] QUrl rootItemUrl();

} // namespace tessaro
