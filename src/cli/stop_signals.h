// Ctrl+C and SIGTERM (on Windows: Ctrl+C, Ctrl+Break and the console closed) as a Qt signal on
// the event-loop thread. On Linux the handler only writes a byte to a pipe (async-signal-safe); a
// socket notifier reads it on the loop, where any code may run.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tessaro {

class StopSignals : public QObject {
    Q_OBJECT

public:
    // Installs handlers for SIGINT and SIGTERM (the console's control events on Windows). One
    // instance per process.
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // Emits received() for every signal delivered so far and not yet reported. The notifier
    // calls it from the event loop; callers may call it to catch up before deciding something.
    void deliverPending();

Q_SIGNALS:
    // Once per signal delivered, with its number (SIGINT for Ctrl+C and Ctrl+Break, SIGTERM for a
    // closed console, a logoff or a shutdown on Windows).
    void received(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tessaro
