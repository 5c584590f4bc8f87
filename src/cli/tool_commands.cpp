#include "tool_commands.h"

#include "services/tools/tool_fetcher.h"
#include "services/tools/tool_inventory.h"
#include "services/tools/tool_readiness.h"
#include "services/ytdlp/yt_dlp_updater.h"
#include "support/error_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ToolCommandsTexts {
    Q_DECLARE_TR_FUNCTIONS(ToolCommands)
};

void printError(const QString &text) {
    writeText(stderr, errorForm().arg(text) + u'\n');
}

} // namespace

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
        //: %1 lists the tools (yt-dlp, deno).
        sentences << ToolCommandsTexts::tr("Not in place or not working: %1; run tessaro-clip "
                                           "--get-tools again, or see tessaro-clip --tools.")
                         .arg(downloads.join(u", "_s));
    // Only FFmpeg comes from the distribution's package.
    if (ffmpeg)
        sentences << ToolCommandsTexts::tr("FFmpeg is missing or not working: install ffmpeg with "
                                           "your package manager.");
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
        //: %1 and %2 are folders.
        writeText(stderr, ToolCommandsTexts::tr("Tools are looked for in %1, then in %2.")
                                  .arg(QDir::toNativeSeparators(order[0]),
                                       QDir::toNativeSeparators(order[1])) +
                              u'\n');
    for (const ToolStatus &status : statuses) {
        if (const std::optional<QString> hint = oldYtDlpHint(status))
            writeText(stderr, warningForm().arg(*hint) + u'\n');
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
    printError(update.message());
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
                             //: %1 names the tool (yt-dlp), %2 the percentage done.
                             const QString line =
                                 total > 0
                                     ? ToolCommandsTexts::tr("Downloading %1… %2%")
                                           .arg(label, QString::number(received * 10 / total * 10))
                                     //: %1 names the tool (yt-dlp).
                                     : ToolCommandsTexts::tr("Downloading %1…").arg(label);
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
            printError(errorText(failure));
            co_return 1;
        }
    }
    QCoro::Task<ToolReadiness> after = checkToolReadiness(inventory);
    const ToolReadiness now = co_await std::move(after);
    if (!now.ready()) {
        printError(unusableToolsText(now.unusable));
        co_return 1;
    }
    writeText(stdout, ToolCommandsTexts::tr("Every tool is in place and working.") + u'\n');
    co_return 0;
}

int runToolCommand(CommandLine::Action action) {
    // Started from the loop, so that even an answer given at once can end the loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [action] {
        [](CommandLine::Action chosen) -> QCoro::Task<void> {
            int exitCode = 1;
            try {
                QCoro::Task<int> command =
                    chosen == CommandLine::Action::tools      ? printTools(BundledTools())
                    : chosen == CommandLine::Action::getTools ? getTools(BundledTools())
                                                              : updateYtDlp(BundledTools());
                exitCode = co_await std::move(command);
            } catch (const std::exception &failure) {
                printError(QString::fromLocal8Bit(failure.what()));
            }
            QCoreApplication::exit(exitCode);
        }(action);
    });
    return QCoreApplication::exec();
}

} // namespace tessaro
