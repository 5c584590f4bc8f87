#include "controllers/tool_setup.h"

#include "services/tool_fetcher.h"
#include "services/tool_process.h"
#include "support/detached_task.h"
#include "support/error_text.h"
#include "support/failures.h"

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

// "A", "A and B", "A, B and C".
QString listed(const QStringList &names) {
    if (names.size() <= 1)
        return names.value(0);
    return QStringList(names.mid(0, names.size() - 1)).join(u", "_s) + u" and "_s + names.last();
}

// Whether yt-dlp takes the options every call of ours starts with: an old release answers its
// version but refuses them (Debian 12's own does), so that every download would fail.
QCoro::Task<bool> ytDlpTakesOurOptions(BundledTools tools) {
    using namespace std::chrono_literals;
    ToolProcess process;
    const QStringList arguments = tools.ytDlpArguments() << u"--version"_s;
    std::optional<ToolResult> result;
    try {
        QCoro::Task<ToolResult> running =
            process.run(tools.executable(u"yt-dlp"_s), arguments, {}, 30s);
        result = co_await std::move(running);
    } catch (...) {
        co_return false;
    }
    co_return result->exitCode == 0;
}

bool comesAsDownload(const QString &tool) {
    for (const ToolRelease &release : toolReleases()) {
        for (const ToolRelease::Member &member : release.members) {
            if (member.tool == tool)
                return true;
        }
    }
    return false;
}

} // namespace

ToolSetup::ToolSetup(BundledTools tools, std::shared_ptr<ToolInventory> inventory,
                     FetcherSource fetcher, QObject *parent)
    : QObject(parent), m_tools(std::move(tools)), m_inventory(std::move(inventory)),
      m_makeFetcher(std::move(fetcher)) {
    if (!m_makeFetcher) {
        m_makeFetcher = [](const QString &folder, QList<ToolRelease> releases) {
            return std::make_unique<ToolFetcher>(folder, std::move(releases));
        };
    }
}

ToolSetup::~ToolSetup() {
    dispose();
}

QString ToolSetup::missingSentence(const QStringList &missing) {
    QStringList downloads;
    QStringList packages;
    for (const QString &tool : missing) {
        QStringList &list = comesAsDownload(tool) ? downloads : packages;
        if (!list.contains(displayName(tool)))
            list << displayName(tool);
    }
    QString sentence;
    if (!downloads.isEmpty()) {
        sentence = listed(downloads) + (downloads.size() == 1 ? u" is"_s : u" are"_s) +
                   u" missing or not working, so clips cannot be made yet."_s;
    }
    // Only FFmpeg comes from the distribution's package.
    if (!packages.isEmpty()) {
        if (!sentence.isEmpty())
            sentence += u" FFmpeg is missing too: install ffmpeg with your package manager."_s;
        else
            sentence = u"FFmpeg is missing or not working, so clips cannot be made yet: install "
                       u"ffmpeg with your package manager."_s;
    }
    return sentence;
}

QList<ToolRelease> ToolSetup::releasesFor(const QStringList &missing,
                                          const QList<ToolRelease> &table) {
    QList<ToolRelease> releases;
    for (const ToolRelease &release : table) {
        for (const ToolRelease::Member &member : release.members) {
            if (missing.contains(member.tool)) {
                releases << release;
                break;
            }
        }
    }
    return releases;
}

QString ToolSetup::bytesText(qint64 received, qint64 total) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto size = [&english](qint64 bytes) {
        return english.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
    };
    return total > 0 ? size(received) + u" of "_s + size(total) : size(received);
}

void ToolSetup::check() {
    if (m_disposed || m_checking || m_getting)
        return;
    startDetached(runCheck(), "Checking the tools");
}

QCoro::Task<void> ToolSetup::runCheck() {
    const QPointer<ToolSetup> self(this);
    m_checking = true;
    QList<ToolStatus> statuses;
    std::exception_ptr failure;
    try {
        QCoro::Task<QList<ToolStatus>> reading = m_inventory->checkAll();
        statuses = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_disposed)
        co_return;
    if (failure) {
        m_checking = false;
        co_return; // stopped: the program is closing
    }
    QStringList missing;
    for (const ToolStatus &status : std::as_const(statuses)) {
        if (!status.isAvailable())
            missing << status.name;
    }
    if (!missing.contains(u"yt-dlp"_s)) {
        QCoro::Task<bool> asking = ytDlpTakesOurOptions(m_tools);
        const bool takes = co_await std::move(asking);
        if (!self || m_disposed)
            co_return;
        if (!takes)
            missing.prepend(u"yt-dlp"_s);
    }
    m_checking = false;
    m_missingText = missingSentence(missing);
    m_releases = releasesFor(missing, toolReleases());
    Q_EMIT changed();
    if (missing.isEmpty() && !m_error.isEmpty()) {
        m_error.clear();
        Q_EMIT changed();
    }
}

void ToolSetup::getTools() {
    if (m_disposed || m_getting || m_releases.isEmpty())
        return;
    startDetached(runGet(), "Getting the tools");
}

QCoro::Task<void> ToolSetup::runGet() {
    const QPointer<ToolSetup> self(this);
    m_getting = true;
    m_error.clear();
    m_progress = -1;
    m_progressText.clear();
    Q_EMIT changed();

    // Held by this frame: the download must be able to end even if this object goes.
    const std::shared_ptr<ToolFetcher> fetcher =
        m_makeFetcher(m_tools.installDirectory(), m_releases);
    m_fetcher = fetcher.get();
    connect(fetcher.get(), &ToolFetcher::progress, this, &ToolSetup::onProgress);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> fetching = fetcher->fetchAll();
        co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_disposed)
        co_return;
    m_getting = false;
    m_progressText.clear();
    m_progress = -1;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const StoppedFailure &) {
            // Cancelled: nothing went wrong, and nothing was left.
        } catch (...) {
            m_error = errorText(std::current_exception());
        }
    }
    Q_EMIT changed();
    if (failure)
        co_return;
    QCoro::Task<void> checking = runCheck();
    co_await std::move(checking);
    if (self && !m_disposed && m_missingText.isEmpty())
        Q_EMIT toolsReady();
}

void ToolSetup::onProgress(const QString &label, qint64 received, qint64 total) {
    if (m_disposed || !m_getting)
        return;
    m_progressText = u"Downloading "_s + label + u"… "_s + bytesText(received, total);
    m_progress = total > 0 ? double(received) / double(total) : -1;
    Q_EMIT changed();
}

void ToolSetup::cancel() {
    if (m_fetcher)
        m_fetcher->cancel();
}

void ToolSetup::dispose() {
    if (m_disposed)
        return;
    cancel();
    m_disposed = true;
}

} // namespace tessaro
