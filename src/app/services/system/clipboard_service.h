// The system clipboard as the queue uses it: put plain text on it, which can fail. One shared
// instance; tests put their own in its place to see how the screen takes a failure.
#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

namespace tessaro {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;

    // Puts `text` on the clipboard as plain text. Throws a Failure when it cannot.
    virtual QCoro::Task<void> setText(QString text);

    // The service in use: the system clipboard unless replaced.
    [[nodiscard]] static std::shared_ptr<ClipboardService> instance();
    // Replaces the service; null puts the system clipboard back.
    static void setInstance(std::shared_ptr<ClipboardService> service);
};

} // namespace tessaro
