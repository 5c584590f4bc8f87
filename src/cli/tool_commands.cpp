#include "tool_commands.h"

#include "services/tool_inventory.h"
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

int runToolCommand(CommandLine::Action action) {
    // Started from the loop, so that even an answer given at once can end the loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [action] {
        [](CommandLine::Action chosen) -> QCoro::Task<void> {
            int exitCode = 1;
            try {
                QCoro::Task<int> command = chosen == CommandLine::Action::tools
                                               ? printTools(BundledTools())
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
