/*
 * Writes text to the system clipboard through one shared service object, made on first use and
 * replaceable.
 */
#include "services/system/clipboard_service.h"

#include "support/failures.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ClipboardServiceTexts {
    Q_DECLARE_TR_FUNCTIONS(ClipboardService)
};

std::shared_ptr<ClipboardService> &current() {
    static std::shared_ptr<ClipboardService> service;
    return service;
}

} // namespace

// A coroutine although it never waits: the co_return makes it one, so a failure is kept in the
// task and reaches the caller at co_await instead of at the call.
QCoro::Task<void> ClipboardService::setText(QString text) {
    // Without a GUI application (a command-line front end) there is no clipboard to write to.
    QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard)
        throw StateFailure(ClipboardServiceTexts::tr("No clipboard is available."));
    clipboard->setText(text, QClipboard::Clipboard);
    co_return;
}

std::shared_ptr<ClipboardService> ClipboardService::instance() {
    std::shared_ptr<ClipboardService> &service = current();
    // Also true after setInstance(null), so the next request makes a new system service.
    if (!service)
        service = std::make_shared<ClipboardService>();
    return service;
}

void ClipboardService::setInstance(std::shared_ptr<ClipboardService> service) {
    current() = std::move(service);
}

} // namespace tessaro
