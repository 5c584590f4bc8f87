#include "tool_commands.h"

#include "services/tool_fetcher.h"
#include "services/tool_inventory.h"
#include "services/tool_readiness.h"
#include "services/yt_dlp_updater.h"
#include "support/error_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace tessaro {

QString unusableToolsText(const QStringList &unusable) {
    QStringList downloads;
    bool ffmpeg = false;
    for (const QString &tool : unusable) {
        if (comesAsDownload(tool))
            downloads << tool;
        else
            ffmpeg = true;
    }
    QStringList sentences;
    if (!downloads.isEmpty())
        sentences << u"Not in place or not working: %1; run tessaro-clip --get-tools again, or "
                     u"see tessaro-clip --tools."_s.arg(downloads.join(u", "_s));
    // Only FFmpeg comes from the distribution's package.
    if (ffmpeg)
        sentences << u"FFmpeg is missing or not working: install ffmpeg with your package "
                     u"manager."_s;
    return sentences.join(u' ');
}

QCoro::Task<int> printTools(BundledTools tools) {
    ToolInventory inventory(std::move(tools));
    QCoro::Task<QList<ToolStatus>> reading = inventory.checkAll();
    const QList<ToolStatus> statuses = co_await std::move(reading);
    QString listing;
    int exitCode = 0;
    for (const ToolStatus &status : statuses) {
        listing += status.name + u'\t' + toolStateText(status) + u'\t' +
                   QDir::toNativeSeparators(status.path) + u'\n';
        if (!status.isAvailable())
            exitCode = 1;
    }
    writeText(stdout, listing);
    // A system-wide install: tools the program got for this user come first.
    const QStringList order = inventory.tools().searchOrder();
    if (order.size() > 1)
        writeText(stderr, u"Tools are looked for in %1, then in %2.\n"_s.arg(
                              QDir::toNativeSeparators(order[0]),
                              QDir::toNativeSeparators(order[1])));
    for (const ToolStatus &status : statuses) {
        if (const std::optional<QString> hint = oldYtDlpHint(status))
            writeText(stderr, u"warning: "_s + *hint + u'\n');
    }
    co_return exitCode;
}

QCoro::Task<int> updateYtDlp(BundledTools tools) {
    YtDlpUpdater updater(std::move(tools));
    YtDlpUpdater::StepCallback onStep = [](const QString &step) {
        writeText(stderr, step + u'\n');
    };
    QCoro::Task<YtDlpUpdate> running = updater.run(std::move(onStep));
    const YtDlpUpdate update = co_await std::move(running);
    if (update.succeeded()) {
        writeText(stdout, update.message() + u'\n');
        co_return 0;
    }
    writeText(stderr, u"error: "_s + update.message() + u'\n');
    co_return 1;
}

QCoro::Task<int> getTools(BundledTools tools) {
    const auto inventory = std::make_shared<ToolInventory>(tools);
    QCoro::Task<ToolReadiness> before = checkToolReadiness(inventory);
    const ToolReadiness readiness = co_await std::move(before);
    if (!readiness.releases.isEmpty()) {
        ToolFetcher fetcher(tools.installDirectory(), readiness.releases);
        // A line per tenth of each download, so that a log stays short.
        QString lastLine;
        QObject::connect(&fetcher, &ToolFetcher::progress,
                         [&lastLine](const QString &label, qint64 received, qint64 total) {
                             const QString line =
                                 total > 0 ? u"Downloading %1… %2%"_s.arg(label).arg(
                                                 received * 10 / total * 10)
                                           : u"Downloading %1…"_s.arg(label);
                             if (line != lastLine)
                                 writeText(stderr, line + u'\n');
                             lastLine = line;
                         });
        std::exception_ptr failure;
        try {
            QCoro::Task<void> fetching = fetcher.fetchAll();
            co_await std::move(fetching);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            writeText(stderr, u"error: "_s + errorText(failure) + u'\n');
            co_return 1;
        }
    }
    QCoro::Task<ToolReadiness> after = checkToolReadiness(inventory);
    const ToolReadiness now = co_await std::move(after);
    if (!now.ready()) {
        writeText(stderr, u"error: "_s + unusableToolsText(now.unusable) + u'\n');
        co_return 1;
    }
    writeText(stdout, u"Every tool is in place and working.\n"_s);
    co_return 0;
}

int runToolCommand(CommandLine::Action action) {
    // Started from the loop, so that even an answer given at once can end the loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [action] {
        [](CommandLine::Action chosen) -> QCoro::Task<void> {
            int exitCode = 1;
            try {
                QCoro::Task<int> command = chosen == CommandLine::Action::tools
                                               ? printTools(BundledTools())
                                           : chosen == CommandLine::Action::getTools
                                               ? getTools(BundledTools())
                                               : updateYtDlp(BundledTools());
                exitCode = co_await std::move(command);
            } catch (const std::exception &failure) {
                writeText(stderr, u"error: "_s + QString::fromLocal8Bit(failure.what()) + u'\n');
            }
            QCoreApplication::exit(exitCode);
        }(action);
    });
    return QCoreApplication::exec();
}

} // namespace tessaro
