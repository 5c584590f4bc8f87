// Puts the tools of the release table into the tools folder from their official releases (or a
// mirror): each file is downloaded, checked against its published SHA-256, unpacked when it is a
// zip, and run once with its version option; only a tool that passed all of that replaces the
// one in place. Until then everything lives under hidden temporary names in the tools folder,
// which a failure or a cancel removes, so the folder holds either the old tool or the new one.
#pragma once

#include "services/tools/tool_releases.h"
#include "support/library_export.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace tessaro {

class TESSARO_APP_EXPORT ToolFetcher : public QObject {
    Q_OBJECT

public:
    // Installs into `toolsFolder`, which is made when missing.
    ToolFetcher(QString toolsFolder, QList<ToolRelease> releases, QObject *parent = nullptr);
    ~ToolFetcher() override;

    // Each release in turn, over HTTPS (redirects followed, never to plain HTTP; the system's
    // proxy settings honoured). Raises a failure whose errorText() is the one sentence the user
    // reads; StoppedFailure("Getting the tools was cancelled.") after cancel(). The releases
    // installed before a failure stay installed.
    QCoro::Task<void> fetchAll();
    // Stops the transfer or step in progress; fetchAll() then cleans up and raises.
    void cancel();
    // How long a transfer may go without a byte before it is given up (30 s unless set).
    void setStallTimeout(std::chrono::milliseconds timeout);

Q_SIGNALS:
    // Bytes of the release file received and saved so far, after each chunk (`total` -1 while
    // unknown); 0 when the release starts.
    void progress(const QString &label, qint64 received, qint64 total);

private:
    struct Private;
    // Shared with a running fetchAll(), which may outlive this object.
    std::shared_ptr<Private> d;
};

} // namespace tessaro
