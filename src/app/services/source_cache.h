// Downloaded source media kept on disk for 24 hours: one folder per video and quality holding
// the media files and an empty "complete" marker. All state lives in the file system.
#pragma once

#include "services/file_work.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro {

class SourceCache {
public:
    // The root is the "sources" folder in `cacheLocation`; empty means the platform's per-user
    // application cache folder. A set `stop` flag makes a copy in progress in `store` fail
    // with "Processing was stopped." within one buffer.
    explicit SourceCache(QString cacheLocation = {}, fileWork::StopFlag stop = {});

    QCoro::Task<std::optional<QString>> find(QString videoId, QString qualityName);
    QCoro::Task<void> touch(QString entryFolder);
    QCoro::Task<void> store(QString videoId, QString qualityName, QStringList files);
    QCoro::Task<void> invalidate(QString entryFolder);
    QCoro::Task<void> prune();
    QCoro::Task<void> clear();

    // The file work runs on pool threads; these are its synchronous forms.
    [[nodiscard]] QString root() const;
    [[nodiscard]] static bool isFresh(const QString &entryFolder);

private:
    QString m_cacheLocation;
    fileWork::StopFlag m_stop;
};

} // namespace tessaro
