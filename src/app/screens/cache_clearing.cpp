#include "screens/cache_clearing.h"

#include "controllers/clip_controller.h"
#include "controllers/error_text.h"

using namespace Qt::StringLiterals;

namespace tessaro {

QString clearCacheNotice(bool cleared, const std::optional<QString> &cacheError) {
    if (cleared)
        return u"Temporary source cache cleared. Saved clips are unchanged."_s;
    return cacheError.value_or(
        u"Cache is busy. Wait for queued clips or maintenance to finish, then try again."_s);
}

CacheClearing::CacheClearing(QObject *parent) : QObject(parent) {}

void CacheClearing::setController(ClipController *controller) {
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void CacheClearing::clearCache() {
    // Nobody awaits this task: run() reports everything, failures included, as a notice.
    run();
}

QCoro::Task<void> CacheClearing::run() {
    const QPointer<CacheClearing> self(this);
    const QPointer<ClipController> controller = m_controller;
    if (!controller) {
        // Without a controller there is nothing that could clear; say so like any refusal.
        Q_EMIT noticeRequested(clearCacheNotice(false, std::nullopt));
        co_return;
    }
    QString notice;
    try {
        QCoro::Task<bool> clearing = controller->clearCache();
        const bool cleared = co_await std::move(clearing);
        // The controller belongs to the screen; if it is gone, so is the screen.
        if (!self || !controller)
            co_return;
        notice = clearCacheNotice(cleared, controller->cacheError());
    } catch (...) {
        if (!self)
            co_return;
        notice = errorText(std::current_exception());
    }
    Q_EMIT noticeRequested(notice);
}

} // namespace tessaro
