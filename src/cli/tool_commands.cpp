#include "tool_commands.h"

#include "controllers/tool_setup.h"
#include "services/tool_fetcher.h"
#include "services/tool_inventory.h"
#include "support/error_text.h"
#include "services/yt_dlp_updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace tessaro {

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
    ToolInventory inventory(tools);
    const auto missingTools = [&inventory]() -> QCoro::Task<QStringList> {
        QCoro::Task<QList<ToolStatus>> reading = inventory.checkAll();
        const QList<ToolStatus> statuses = co_await std::move(reading);
        QStringList missing;
        for (const ToolStatus &status : statuses) {
            if (!status.isAvailable())
                missing << status.name;
        }
        co_return missing;
    };
    QCoro::Task<QStringList> before = missingTools();
    const QStringList missing = co_await std::move(before);
    const QList<ToolRelease> releases = ToolSetup::releasesFor(missing, toolReleases());
    if (!releases.isEmpty()) {
        ToolFetcher fetcher(tools.installDirectory(), releases);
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
    QCoro::Task<QStringList> after = missingTools();
    const QStringList stillMissing = co_await std::move(after);
    if (!stillMissing.isEmpty()) {
        writeText(stderr, u"error: "_s + ToolSetup::missingSentence(stillMissing) + u'\n');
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
