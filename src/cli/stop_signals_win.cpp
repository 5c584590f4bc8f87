// Windows: the console's control events stand for the signals. Windows calls the handler on a
// thread of its own, so it only counts the event and posts deliverPending() to the event loop.
// After a close, logoff or shutdown event Windows ends the process as soon as the handler
// returns, so the handler then waits (a little less than the time Windows grants) until the
// program has finished its clean-up and let go of its StopSignals.
#include "stop_signals.h"

#include <QMetaObject>

#include <atomic>
#include <csignal>
#include <mutex>

#include <windows.h>

namespace tessaro {

namespace {

std::mutex instanceMutex;
StopSignals *instance = nullptr;
std::atomic<int> interrupts{0};
std::atomic<int> terminations{0};
// Set once the program no longer needs the process: a close event may then let it end.
HANDLE cleanedUp = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event) {
    const bool closing = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
                         event == CTRL_SHUTDOWN_EVENT;
    (closing ? terminations : interrupts).fetch_add(1);
    {
        const std::lock_guard lock(instanceMutex);
        if (!instance)
            return FALSE;
        QMetaObject::invokeMethod(instance, &StopSignals::deliverPending, Qt::QueuedConnection);
    }
    if (closing)
        WaitForSingleObject(cleanedUp, 4500);
    return TRUE;
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent) {
    cleanedUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        const std::lock_guard lock(instanceMutex);
        instance = this;
    }
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    {
        const std::lock_guard lock(instanceMutex);
        instance = nullptr;
    }
    // A close event being handled now may let the process end: the clean-up is over.
    SetEvent(cleanedUp);
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

void StopSignals::deliverPending() {
    for (int n = interrupts.exchange(0); n > 0; --n)
        Q_EMIT received(SIGINT);
    for (int n = terminations.exchange(0); n > 0; --n)
        Q_EMIT received(SIGTERM);
}

} // namespace tessaro
