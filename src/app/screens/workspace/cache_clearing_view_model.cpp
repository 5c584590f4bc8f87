#include "screens/workspace/cache_clearing_view_model.h"

#include "controllers/cache_maintenance.h"
#include "support/error_text.h"

using namespace Qt::StringLiterals;

namespace tessaro {

QString clearCacheNotice(bool cleared, const std::optional<QString> &cacheError) {
    if (cleared)
        return u"Temporary source cache cleared. Saved clips are unchanged."_s;
    return cacheError.value_or(
        u"Cache is busy. Wait for queued clips or maintenance to finish, then try again."_s);
}

CacheClearingViewModel::CacheClearingViewModel(QObject *parent) : QObject(parent) {}

void CacheClearingViewModel::setCache(CacheMaintenance *cache) {
    if (m_cache == cache)
        return;
    m_cache = cache;
    Q_EMIT cacheChanged();
}

void CacheClearingViewModel::clearCache() {
    // Nobody awaits this task: run() reports everything, failures included, as a notice.
    run();
}

QCoro::Task<void> CacheClearingViewModel::run() {
    const QPointer<CacheClearingViewModel> self(this);
    const QPointer<CacheMaintenance> controller = m_cache;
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
