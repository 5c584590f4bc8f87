// Whether the tools folder can make clips: which tools are missing or cannot be used, and which
// releases hold those that come as downloads. The window and `tessaro-clip --get-tools` both ask
// here, so that they never disagree about a tool, and each words the answer its own way.
#pragma once

#include "services/tools/tool_inventory.h"
#include "services/tools/tool_releases.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <memory>

namespace tessaro {

struct ToolReadiness {
    // Tool names, in the inventory's order: missing, not starting, no version, or (yt-dlp) a
    // release too old for the options every call starts with.
    QStringList unusable;
    // The releases of this platform that hold some of them; FFmpeg on Linux is not one.
    QList<ToolRelease> releases;

    [[nodiscard]] bool ready() const { return unusable.isEmpty(); }
};

// Reads every tool afresh. Raises only StoppedFailure, once the inventory is disposed.
QCoro::Task<ToolReadiness> checkToolReadiness(std::shared_ptr<ToolInventory> inventory,
                                              QList<ToolRelease> table = toolReleases());

// The releases of `table` that hold any of `tools`, in the table's order.
[[nodiscard]] QList<ToolRelease> releasesHolding(const QStringList &tools,
                                                 const QList<ToolRelease> &table);
// Whether some release of this platform holds the tool (else it comes from a package).
[[nodiscard]] bool comesAsDownload(const QString &tool);

} // namespace tessaro
