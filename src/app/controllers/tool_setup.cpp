#include "controllers/tool_setup.h"

#include "controllers/tool_updates.h"
#include "services/tool_fetcher.h"
#include "services/tool_readiness.h"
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
    if (!readiness)
        co_return;
    const QString missing = missingSentence(readiness->unusable);
    const bool couldGet = canGetTools();
    m_releases = readiness->releases;
    if (missing != m_missingText || couldGet != canGetTools()) {
        m_missingText = missing;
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
    m_fetcher = fetcher.get();
    connect(fetcher.get(), &ToolFetcher::progress, this, &ToolSetup::onProgress);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> taking = beginToolsChange(gate, [self] {
            if (self)
                self->setProgress(
                    u"Waiting for the running clip or subtitle listing to finish…"_s, -1);
        });
        co_await std::move(taking);
        QCoro::Task<void> fetching = fetcher->fetchAll();
        co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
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
        co_return;
    }
    QCoro::Task<void> checking = runCheck();
    co_await std::move(checking);
    if (self && !m_disposed && m_missingText.isEmpty())
        Q_EMIT toolsReady();
}

void ToolSetup::onProgress(const QString &label, qint64 received, qint64 total) {
    if (m_disposed || !m_getting)
        return;
    setProgress(u"Downloading "_s + label + u"… "_s + bytesText(received, total),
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
