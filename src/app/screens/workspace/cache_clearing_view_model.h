// The workspace screen's "clear the cache" action, shared by the settings menu and the cache
// problem row: waits for the controller's clear and turns its outcome into the notice the screen
// shows. The screen owns one; when the screen goes away mid-clear, nothing is reported.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaro {

class CacheMaintenance;

// The notice after a clear: success when `cleared`, otherwise the controller's cache error, or the
// busy message when the clear was refused without one.
[[nodiscard]] QString clearCacheNotice(bool cleared, const std::optional<QString> &cacheError);

class CacheClearingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(tessaro::CacheMaintenance *cache READ cache WRITE setCache NOTIFY cacheChanged)

public:
    explicit CacheClearingViewModel(QObject *parent = nullptr);

    [[nodiscard]] CacheMaintenance *cache() const { return m_cache; }
    void setCache(CacheMaintenance *cache);

    // Starts a clear; the outcome arrives as noticeRequested().
    Q_INVOKABLE void clearCache();
    // The same, for callers that wait for the notice to have been requested.
    QCoro::Task<void> run();

Q_SIGNALS:
    void cacheChanged();
    void noticeRequested(const QString &text);

private:
    QPointer<CacheMaintenance> m_cache;
};

} // namespace tessaro
