// What the desktop offers a program beyond opening a file: showing a file selected in its folder,
// notifications, and progress on the program's taskbar entry. The default works through the
// freedesktop services on the session bus where there is one (Linux) and otherwise does the
// plain thing (opens the folder; shows no notification or progress); the host installs its
// platform's own at start-up (Windows).
#pragma once

#include "support/library_export.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tessaro {

// What the taskbar entry shows of the queue.
struct TaskbarState {
    // A job runs; its fraction done, none while it cannot be told.
    bool running = false;
    std::optional<double> fraction;
    // Jobs queued or running.
    int jobsLeft = 0;

    bool operator==(const TaskbarState &) const = default;
};

// Imported on Windows: code outside the library connects to its signal (library_export.h).
class TESSARO_APP_EXPORT DesktopShell : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~DesktopShell() override;

    // The shell in use: the one installed, else the default (made on first use).
    static DesktopShell &current();
    // Replaces the shell in use; the host calls it before the window loads. Null goes back to
    // the default.
    static void install(std::unique_ptr<DesktopShell> shell);

    // Shows the file selected in the desktop's file manager, or else opens its folder. The file
    // is known to exist.
    virtual void showInFolder(const QString &path);
    // One notification; notificationActivated() when the user clicks it. Both texts are plain
    // text.
    virtual void notify(const QString &summary, const QString &body);
    virtual void showTaskbarState(const TaskbarState &state);

Q_SIGNALS:
    void notificationActivated();

protected:
    // The folder of `path` opened with the desktop's default program for folders.
    static bool openFolderOf(const QString &path);
};

} // namespace tessaro
