// One run of tessaro-clip: checks the request as the clip form does, then makes the clip as one
// job of a ClipController, reporting progress, warnings and the outcome on the console. A stop
// (Ctrl+C, SIGTERM) disposes the controller and ends only once its clean-up has finished, so
// that no work folder or partial clip outlives the process.
#pragma once

#include "command_line.h"
#include "progress_line.h"

#include "domain/clip_job.h"
#include "support/async_operation.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>

namespace tessaro {

class ClipController;

class ClipCommand : public QObject {
    Q_OBJECT

public:
    // Exit codes.
    static constexpr int saved = 0;
    static constexpr int failed = 1;
    static constexpr int stopped = 130;

    // `liveProgress`: standard error is a terminal, so progress redraws one line.
    ClipCommand(ClipOptions options, bool liveProgress, QObject *parent = nullptr);
    ~ClipCommand() override;

    // Yields the exit code. Run once.
    QCoro::Task<int> run();

    // Stops the work for good. Called for every stop signal; only the first one counts.
    void stop();

    // Called before an outcome is reported, so that a stop already delivered but not yet
    // handled still wins over it.
    void setPendingStopCheck(std::function<void()> check) { m_pendingStopCheck = std::move(check); }

private:
    QCoro::Task<int> listSubtitles();
    QCoro::Task<int> showInfo();
    // Start and End from the chapter the options name.
    QCoro::Task<void> takeChapterRange();
    QCoro::Task<int> makeClip();
    QCoro::Task<QString> outputDirectory();
    QCoro::Task<void> chooseSubtitles(QString url);
    // Why the subtitle languages could not be loaded, with what to do: for a clip or a listing.
    [[nodiscard]] QString subtitlesNotLoadedText(bool clipping) const;
    QCoro::Task<int> waitForStopped();
    // Writes a listing to standard output; when that fails, says so with `failure` (its %1 takes
    // the system's reason) and yields `failed`.
    int printListing(const QString &listing, const QString &failure);
    int report();

    void onControllerChanged();
    void showProgress(ClipJobStatus status, std::optional<double> progress,
                      const std::optional<QString> &title);
    void endProgress();
    void printWarning(const QString &text);
    void printError(const QString &text);

    ClipOptions m_options;
    bool m_liveProgress = false;
    ClipController *m_controller = nullptr;
    ClipJobPtr m_job;
    QStringList m_warnings;
    ProgressLine m_progress;
    bool m_progressShown = false;
    QString m_liveLine;
    bool m_stopping = false;
    // Finished by the next change of the controller or by a stop; awaited while the job runs.
    AsyncOperation m_change;
    std::function<void()> m_pendingStopCheck;
};

} // namespace tessaro
