/*
 * Holds the one shell in use and supplies the plain behaviour that platform shells override:
 * opening the folder, and doing nothing for notifications and taskbar state. A default made on
 * first request and a shell installed by the host go through the same replacement step.
 */
#include "services/system/desktop_shell.h"

#ifdef TESSARO_HAVE_DBUS
#include "services/system/freedesktop_shell.h"
#endif

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace tessaro {

namespace {

// Owned by the application object, so that it goes (with its bus connection) before the
// application does.
QPointer<DesktopShell> &installed() {
    static QPointer<DesktopShell> shell;
    return shell;
}

void adopt(DesktopShell *shell) {
    // Deleting the old shell also clears the QPointer. With a null `shell` it stays empty, so the
    // next current() makes the default.
    delete installed().data();
    installed() = shell;
    if (shell)
        shell->setParent(QCoreApplication::instance());
}

} // namespace

DesktopShell::~DesktopShell() = default;

DesktopShell &DesktopShell::current() {
    if (!installed()) {
#ifdef TESSARO_HAVE_DBUS
        adopt(new FreedesktopShell(QDBusConnection::sessionBus()));
#else
        adopt(new DesktopShell());
#endif
    }
    return *installed();
}

void DesktopShell::install(std::unique_ptr<DesktopShell> shell) {
    adopt(shell.release());
}

void DesktopShell::showInFolder(const QString &path) {
    openFolderOf(path);
}

void DesktopShell::notify(const QString &, const QString &) {}

void DesktopShell::showTaskbarState(const TaskbarState &) {}

bool DesktopShell::openFolderOf(const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace tessaro
