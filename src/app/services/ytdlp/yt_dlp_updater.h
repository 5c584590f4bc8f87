// Updates the tools folder's yt-dlp with its own self-update (`--update-to stable`), and tells
// in plain words what came of it: updated from which version to which, already current, or why
// not (no permission to write the tools folder, a copy that a package manager updates, no
// network, or yt-dlp's own reason).
#pragma once

#include "services/tools/bundled_tools.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace tessaro {

struct YtDlpUpdate {
    enum class Outcome {
        updated,
        alreadyCurrent,
        noPermission,
        managedElsewhere,
        noNetwork,
        missing,
        failed
    };

    Outcome outcome = Outcome::failed;
    QString fromVersion;
    QString toVersion;
    // The yt-dlp file that was (or was to be) updated.
    QString path;
    // yt-dlp's own words when it failed, one line.
    QString detail;

    [[nodiscard]] bool succeeded() const {
        return outcome == Outcome::updated || outcome == Outcome::alreadyCurrent;
    }
    // The result as the user reads it, one sentence or two.
    [[nodiscard]] QString message() const;
};

// Sorts a failed self-update by what yt-dlp said (standard error and output together).
[[nodiscard]] YtDlpUpdate::Outcome classifyUpdateFailure(const QString &output);

class YtDlpUpdater {
public:
    // One short text per step, for a progress line ("Downloading yt-dlp 2025.11.12…").
    using StepCallback = std::function<void(const QString &step)>;

    explicit YtDlpUpdater(BundledTools tools);
    ~YtDlpUpdater();
    YtDlpUpdater(const YtDlpUpdater &) = delete;
    YtDlpUpdater &operator=(const YtDlpUpdater &) = delete;

    // Every outcome is a result; only a stop raises ("Processing was stopped.").
    QCoro::Task<YtDlpUpdate> run(StepCallback onStep = {});
    // Kills the running yt-dlp (which writes its new copy beside the old one and swaps them only
    // when whole, so a stop leaves a working yt-dlp). Final.
    void dispose();

    void setTimeLimit(std::chrono::milliseconds limit);

private:
    struct Private;
    std::shared_ptr<Private> d;
};

} // namespace tessaro
