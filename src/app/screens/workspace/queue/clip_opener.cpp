#include "screens/workspace/queue/clip_opener.h"

#include "services/system/desktop_shell.h"
#include "services/system/file_work.h"
#include "support/detached_task.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace tessaro {

void ClipOpener::open(const QString &path) {
    startDetached(run(Action::open, path), "Opening a clip");
}

void ClipOpener::showInFolder(const QString &path) {
    startDetached(run(Action::showInFolder, path), "Showing a clip in its folder");
}

QCoro::Task<void> ClipOpener::run(Action action, QString path) {
    const QPointer<ClipOpener> self(this);
    // Off the event loop: the folder may be on a slow network share, or on one that has gone.
    auto isThere = [path] { return QFileInfo(path).isFile(); };
    const bool there = co_await fileWork::offThread(std::move(isThere));
    if (!self)
        co_return;
    if (!there) {
        //: %1 is the clip's path.
        Q_EMIT noticeRequested(tr("The clip is no longer at %1.").arg(path));
        co_return;
    }
    if (action == Action::showInFolder) {
        DesktopShell::current().showInFolder(path);
        co_return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        //: %1 is the clip's path.
        Q_EMIT noticeRequested(tr("Could not open %1: no program is set to play it.").arg(path));
}

} // namespace tessaro
