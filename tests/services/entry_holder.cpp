/*
 * Drives one child process through a single QProcess: start() launches it and reads its first
 * line, hold() and holdWorkFolder() judge that line, and release() or crash() ends it. Each wait
 * is bounded by deadlineMs, so a stuck child fails a test and does not hang it.
 */
#include "entry_holder.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace tessaro::test {

namespace {
constexpr int deadlineMs = 60000;
}

EntryHolder::~EntryHolder() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(deadlineMs);
    }
}

QByteArray EntryHolder::start(const QStringList &arguments) {
    m_process.setProgram(QString::fromUtf8(CACHE_ENTRY_HOLDER));
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(deadlineMs))
        return {};
    const QDeadlineTimer deadline(deadlineMs);
    // A line already buffered when the child exits is still read, because canReadLine() is asked
    // first. Half a line keeps the loop waiting for its end.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running &&
           !deadline.hasExpired())
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    return m_process.readLine().trimmed();
}

bool EntryHolder::hold(const QString &cacheLocation, const QString &entryName) {
    return start({cacheLocation, entryName}) == "held";
}

QString EntryHolder::holdWorkFolder(const QString &parent) {
    const QByteArray said = start({u"--work-folder"_s, parent});
    return said.startsWith("held ") ? QString::fromLocal8Bit(said.mid(5)) : QString();
}

bool EntryHolder::release() {
    // Closing the pipe gives the child end of file, which ends its getchar() loop with exit code
    // 0.
    m_process.closeWriteChannel();
    return m_process.waitForFinished(deadlineMs) && m_process.exitCode() == 0;
}

bool EntryHolder::crash() {
    m_process.kill();
    return m_process.waitForFinished(deadlineMs);
}

} // namespace tessaro::test
