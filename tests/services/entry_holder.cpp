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

bool EntryHolder::hold(const QString &cacheLocation, const QString &entryName) {
    m_process.setProgram(QString::fromUtf8(CACHE_ENTRY_HOLDER));
    m_process.setArguments({cacheLocation, entryName});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(deadlineMs))
        return false;
    const QDeadlineTimer deadline(deadlineMs);
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running &&
           !deadline.hasExpired())
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    return m_process.readLine().trimmed() == "held";
}

bool EntryHolder::release() {
    m_process.closeWriteChannel();
    return m_process.waitForFinished(deadlineMs) && m_process.exitCode() == 0;
}

bool EntryHolder::crash() {
    m_process.kill();
    return m_process.waitForFinished(deadlineMs);
}

} // namespace tessaro::test
