// Running a program from a test and keeping what it printed: for tests that use the built or
// installed programs and the system's tools as a person would from a shell.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tessaro::test {

struct ProcessRun {
    // -1 when the program did not start, crashed or was killed for running too long.
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits for the program (killing it after `timeoutMs`); called from a test's own thread, where
// blocking is what the test wants.
inline ProcessRun
runProcess(const QString &program, const QStringList &arguments,
           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 120000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs))
        process.kill();
    process.waitForFinished();
    return ProcessRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      QString::fromUtf8(process.readAllStandardOutput()),
                      QString::fromUtf8(process.readAllStandardError())};
}

} // namespace tessaro::test
