// The upkeep of the source cache: a prune at start, then one every interval while nothing else
// runs, and a clear on request. At most one prune or clear runs at a time, and a clear never runs
// while clips are being made.
#pragma once

#include "services/pipeline/clip_pipeline.h"
#include "support/async_operation.h"
#include "support/change_announcer.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tessaro {

class CacheMaintenance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the cache maintenance.")

    Q_PROPERTY(bool canClearCache READ canClearCache NOTIFY canClearCacheChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(QString cacheError READ cacheErrorText NOTIFY cacheErrorChanged)

public:
    using PipelineSource = std::function<std::shared_ptr<ClipPipeline>()>;

    CacheMaintenance(PipelineSource pipeline, std::chrono::milliseconds interval,
                     QObject *parent = nullptr);

    // The first prune runs at once, then one every interval when nothing else runs.
    AsyncOperation initialize();
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    [[nodiscard]] bool canClearCache() const;
    [[nodiscard]] bool isRunning() const { return m_running.has_value(); }
    [[nodiscard]] std::optional<QString> cacheError() const { return m_error; }
    // Starts or joins a prune (or the clear that runs); never fails, the outcome is cacheError.
    AsyncOperation prune() { return maintain(false); }
    // True when the cache was cleared; false at once when something else runs.
    QCoro::Task<bool> clearCache();

    // Whether clips are being made now: no clear meanwhile, and no timed prune.
    void setQueueBusy(bool busy);
    void dispose();

Q_SIGNALS:
    void canClearCacheChanged();
    void runningChanged();
    void cacheErrorChanged();
    // Once after every change of this object's state.
    void changed();
    // A prune or clear ended: work that waited for it may start.
    void maintenanceEnded();

private:
    AsyncOperation maintain(bool clear);
    QCoro::Task<void> run(bool clear, AsyncOperation operation);
    void onTimer();
    [[nodiscard]] QString cacheErrorText() const { return m_error.value_or(QString()); }
    // Applies a change and signals what it changed.
    void update(const std::function<void()> &change);

    PipelineSource m_pipeline;
    std::chrono::milliseconds m_interval;
    QTimer *m_timer = nullptr;
    std::optional<AsyncOperation> m_running;
    bool m_initialized = false;
    bool m_queueBusy = false;
    bool m_disposed = false;
    std::optional<QString> m_error;
    ChangeAnnouncer m_announcer;
};

} // namespace tessaro
