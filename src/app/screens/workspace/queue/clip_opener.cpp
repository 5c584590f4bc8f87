#include "screens/workspace/queue/clip_opener.h"

#include "services/desktop_shell.h"
#include "services/file_work.h"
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
        Q_EMIT noticeRequested(u"The clip is no longer at "_s + path + u'.');
        co_return;
    }
    if (action == Action::showInFolder) {
        DesktopShell::current().showInFolder(path);
        co_return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Q_EMIT noticeRequested(u"Could not open "_s + path + u": no program is set to play it."_s);
}

} // namespace tessaro
