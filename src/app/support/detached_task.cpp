#include "support/detached_task.h"

#include <QDebug>

#include <exception>

namespace tessaro {

void startDetached(QCoro::Task<void> task, const char *what) {
    [](QCoro::Task<void> running, const char *label) -> QCoro::Task<void> {
        try {
            co_await std::move(running);
        } catch (const std::exception &e) {
            qWarning("%s stopped: %s", label, e.what());
        } catch (...) {
            qWarning("%s stopped by an unknown failure.", label);
        }
    }(std::move(task), what);
}

} // namespace tessaro
