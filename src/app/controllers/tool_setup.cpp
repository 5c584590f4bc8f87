/*
 * Finds out which tools are missing or not working, words that for the user and downloads those
 * that can be fetched. A check refreshes the missing tools and the releases to get; a download
 * takes the tools gate, fetches those releases and, if that worked, checks again, so that
 * toolsReady rests on a fresh result. Both are coroutines that can outlive the object, so after
 * waiting they test the guarded pointer and the disposed flag before they touch its state.
 */
#include "controllers/tool_setup.h"

#include "controllers/tool_updates.h"
#include "services/tools/tool_fetcher.h"
#include "services/tools/tool_readiness.h"
#include "support/detached_task.h"
#include "support/error_text.h"
#include "support/failures.h"
#include "support/language_change.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// How the sentence names a tool: FFmpeg stands for ffmpeg and ffprobe, which come together.
QString displayName(const QString &tool) {
    if (tool == u"deno"_s)
        return u"Deno"_s;
    if (tool == u"ffmpeg"_s || tool == u"ffprobe"_s)
        return u"FFmpeg"_s;
    return tool;
}

} // namespace

ToolSetup::ToolSetup(BundledTools tools, std::shared_ptr<ToolInventory> inventory,
                     std::shared_ptr<ToolUseGate> gate, FetcherSource fetcher, QObject *parent)
    : QObject(parent), m_tools(std::move(tools)), m_inventory(std::move(inventory)),
      m_gate(std::move(gate)), m_makeFetcher(std::move(fetcher)) {
    if (!m_makeFetcher) {
        m_makeFetcher = [](const QString &folder, QList<ToolRelease> releases) {
            return std::make_unique<ToolFetcher>(folder, std::move(releases));
        };
    }
    onLanguageChange(this, [this] { Q_EMIT missingChanged(); });
}

ToolSetup::~ToolSetup() {
    dispose();
}

QString ToolSetup::missingSentence(const QStringList &missing) {
    QStringList downloads;
    QStringList packages;
    for (const QString &tool : missing) {
        QStringList &list = comesAsDownload(tool) ? downloads : packages;
        // ffmpeg and ffprobe share one display name, so when both are missing FFmpeg is listed
        // once, and as a download it counts as 1 for the plural, not 2.
        if (!list.contains(displayName(tool)))
            list << displayName(tool);
    }
    // Only FFmpeg comes from the distribution's package.
    if (downloads.isEmpty()) {
        return packages.isEmpty() ? QString()
                                  : tr("FFmpeg is missing or not working, so clips cannot be made "
                                       "yet: install ffmpeg with your package manager.");
    }
    const QString names = QLocale().createSeparatedList(downloads);
    const int count = int(downloads.size());
    if (packages.isEmpty()) {
        //: %1 names the tools, e.g. "yt-dlp and Deno"; %n is how many there are.
        return tr("%1 are missing or not working, so clips cannot be made yet.", nullptr, count)
            .arg(names);
    }
    //: %1 names the tools, e.g. "yt-dlp and Deno"; %n is how many there are.
    return tr("%1 are missing or not working, so clips cannot be made yet. FFmpeg is missing too: "
              "install ffmpeg with your package manager.",
              nullptr, count)
        .arg(names);
}

QString ToolSetup::bytesText(qint64 received, qint64 total) {
    const QLocale locale;
    const auto size = [&locale](qint64 bytes) {
        return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
    };
    //: How much of a download has arrived: "3.1 MB of 12.4 MB".
    return total > 0 ? tr("%1 of %2").arg(size(received), size(total)) : size(received);
}

// Does nothing while a check or a download runs; a download that succeeds runs its own check.
void ToolSetup::check() {
    if (m_disposed || m_checking || m_getting)
        return;
    startDetached(runCheck(), "Checking the tools");
}

QCoro::Task<void> ToolSetup::runCheck() {
    const QPointer<ToolSetup> self(this);
    m_checking = true;
    std::optional<ToolReadiness> readiness;
    try {
        QCoro::Task<ToolReadiness> checking = checkToolReadiness(m_inventory);
        readiness = co_await std::move(checking);
    } catch (const StoppedFailure &) {
        // The program is closing.
    }
    if (!self || m_disposed)
        co_return;
    m_checking = false;
    // A stopped check has no result: the missing tools, the releases and the error stay as they
    // were.
    if (!readiness)
        co_return;
    // Taken before m_releases is replaced: the same tools can be missing while the answer to
    // whether they can be fetched changes, and that needs missingChanged too.
    const bool couldGet = canGetTools();
    m_releases = readiness->releases;
    if (readiness->unusable != m_unusable || couldGet != canGetTools()) {
        m_unusable = readiness->unusable;
        Q_EMIT missingChanged();
    }
    if (readiness->ready())
        setError({});
    Q_EMIT changed();
}

void ToolSetup::getTools() {
    if (m_disposed || m_getting || m_releases.isEmpty())
        return;
    startDetached(runGet(), "Getting the tools");
}

QCoro::Task<void> ToolSetup::runGet() {
    const QPointer<ToolSetup> self(this);
    m_getting = true;
    Q_EMIT gettingChanged();
    setError({});
    setProgress({}, -1);

    // Held by this frame: the gate must be given back and the download must be able to end even
    // if this object goes.
    const std::shared_ptr<ToolUseGate> gate = m_gate;
    const std::shared_ptr<ToolFetcher> fetcher =
        m_makeFetcher(m_tools.installDirectory(), m_releases);
    // Set before the wait for the gate, so that cancel() reaches the fetcher during that wait as
    // well.
    m_fetcher = fetcher.get();
    connect(fetcher.get(), &ToolFetcher::progress, this, &ToolSetup::onProgress);
    std::exception_ptr failure;
    try {
        // The callback goes through `self` because the object may be gone when the gate calls it.
        QCoro::Task<void> taking = beginToolsChange(gate, [self] {
            if (self)
                self->setProgress(tr("Waiting for the running clip or subtitle listing to finish…"),
                                  -1);
        });
        co_await std::move(taking);
        QCoro::Task<void> fetching = fetcher->fetchAll();
        co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the early return below, so the gate is given back even when the object is gone
    // or disposed.
    gate->endExclusive();
    if (!self || m_disposed)
        co_return;
    m_getting = false;
    Q_EMIT gettingChanged();
    setProgress({}, -1);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const StoppedFailure &) {
            // Cancelled: nothing went wrong, and nothing was left.
        } catch (...) {
            setError(errorText(std::current_exception()));
        }
        // No new check after a failure or a cancel: the missing tools and the releases stay, so
        // getTools() can be called again.
        co_return;
    }
    QCoro::Task<void> checking = runCheck();
    co_await std::move(checking);
    // The check may have waited, so the object is tested once more before it is used.
    if (self && !m_disposed && missingText().isEmpty())
        Q_EMIT toolsReady();
}

// 3,100,000 of 12,400,000 bytes give a share of 0.25. With a total of 0 or less the share is -1
// and the text shows just the amount received.
void ToolSetup::onProgress(const QString &label, qint64 received, qint64 total) {
    // Progress that arrives after the download has ended is dropped, so it cannot bring back the
    // text runGet() cleared.
    if (m_disposed || !m_getting)
        return;
    //: %1 is a tool's name, %2 how much of it has arrived ("3.1 MB of 12.4 MB").
    setProgress(tr("Downloading %1… %2").arg(label, bytesText(received, total)),
                total > 0 ? double(received) / double(total) : -1);
}

void ToolSetup::setProgress(const QString &text, double share) {
    if (m_disposed || (text == m_progressText && share == m_progress))
        return;
    m_progressText = text;
    m_progress = share;
    Q_EMIT progressChanged();
    Q_EMIT changed();
}

void ToolSetup::setError(const QString &error) {
    if (m_disposed || error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
    Q_EMIT changed();
}

// Just asks the fetcher to stop; runGet() resets the state when its wait ends and shows no error
// for a StoppedFailure.
void ToolSetup::cancel() {
    if (m_fetcher)
        m_fetcher->cancel();
}

// Cancels a running download, then sets the flag that keeps later results from being announced. A
// second call, such as the destructor's, does nothing.
void ToolSetup::dispose() {
    if (m_disposed)
        return;
    cancel();
    m_disposed = true;
}

} // namespace tessaro
