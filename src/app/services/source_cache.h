// Downloaded source media kept on disk for 24 hours: one folder per video and quality holding
// the media files and an empty "complete" marker. All state lives in the file system.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro {

class SourceCache {
public:
    // The root is the "sources" folder in `cacheLocation`; empty means the platform's per-user
    // application cache folder.
    explicit SourceCache(QString cacheLocation = {});

    QCoro::Task<std::optional<QString>> find(QString videoId, QString qualityName);
    QCoro::Task<void> touch(QString entryFolder);
    QCoro::Task<void> store(QString videoId, QString qualityName, QStringList files);
    QCoro::Task<void> invalidate(QString entryFolder);
    QCoro::Task<void> prune();
    QCoro::Task<void> clear();

private:
    QString m_cacheLocation;
};

} // namespace tessaro
