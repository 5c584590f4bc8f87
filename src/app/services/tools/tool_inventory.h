// Reads which tools the tools folder holds and their versions, on demand: each tool answers its
// version option through its own runner within a short time limit. A tool that is not there, does
// not start, fails or prints no version is reported as missing or broken, never raised.
#pragma once

#include "services/tools/bundled_tools.h"
#include "services/tools/tool_version.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace tessaro {

class ToolInventory {
public:
    // Today's date, for yt-dlp's age; the system clock when not given.
    using Today = std::function<QDate()>;

    explicit ToolInventory(BundledTools tools, Today today = {});
    ~ToolInventory();
    ToolInventory(const ToolInventory &) = delete;
    ToolInventory &operator=(const ToolInventory &) = delete;

    // yt-dlp, ffmpeg, ffprobe, deno: the order in which they are listed.
    [[nodiscard]] static QStringList toolNames();

    [[nodiscard]] const BundledTools &tools() const;
    [[nodiscard]] QDate today() const;

    // One tool, read afresh. Raises only "Processing was stopped." after dispose().
    QCoro::Task<ToolStatus> check(QString name);
    // The four tools in toolNames() order, each read afresh.
    QCoro::Task<QList<ToolStatus>> checkAll();
    // yt-dlp, read again only when its file changed since the last reading (its age is always
    // counted to today).
    QCoro::Task<ToolStatus> ytDlp();

    // Kills the version reads in progress; later checks raise "Processing was stopped.".
    void dispose();

    // How long one tool may take to print its version.
    void setTimeLimit(std::chrono::milliseconds limit);

private:
    struct Private;
    // Shared with the reads in progress, which may outlive the inventory.
    std::shared_ptr<Private> d;
};

} // namespace tessaro
