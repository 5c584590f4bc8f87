/*
 * Runs the copy as a coroutine that outlives the call from QML. Success and failure meet after the
 * try block, where one check for the object's survival guards both notices.
 */
#include "screens/workspace/queue/path_copier.h"

#include "services/system/clipboard_service.h"
#include "support/error_text.h"

#include <QPointer>

#include <optional>

using namespace Qt::StringLiterals;

namespace tessaro {

void PathCopier::copyPath(const QString &path) {
    runCopy(path);
}

// The path is taken by value so that the coroutine keeps its own copy while suspended; the
// caller's reference may be gone by then.
QCoro::Task<void> PathCopier::runCopy(QString path) {
    // Nobody awaits this task: everything is caught here.
    const QPointer<PathCopier> self(this);
    std::optional<QString> failure;
    try {
        const std::shared_ptr<ClipboardService> clipboard = ClipboardService::instance();
        QCoro::Task<void> putText = clipboard->setText(path);
        co_await std::move(putText);
    } catch (const std::exception &caught) {
        failure = errorText(caught);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure)
        //: %1 is the reason the system gave.
        Q_EMIT noticeRequested(tr("Could not copy path: %1").arg(*failure));
    else
        Q_EMIT noticeRequested(tr("Output path copied"));
}

} // namespace tessaro
