#include "screens/workspace/cache_clearing_view_model.h"

#include "controllers/cache_maintenance.h"
#include "support/error_text.h"

#include <QCoreApplication>

namespace tessaro {

namespace {
struct CacheClearingTexts {
    Q_DECLARE_TR_FUNCTIONS(CacheClearing)
};
} // namespace

QString clearCacheNotice(bool cleared, const std::optional<QString> &cacheError) {
    if (cleared)
        return CacheClearingTexts::tr("Temporary source cache cleared. Saved clips are unchanged.");
    return cacheError.value_or(CacheClearingTexts::tr(
        "Cache is busy. Wait for queued clips or maintenance to finish, then try again."));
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
