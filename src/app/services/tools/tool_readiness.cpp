#include "services/tools/tool_readiness.h"

#include "services/tools/tool_process.h"
#include "services/ytdlp/yt_dlp.h"

using namespace Qt::StringLiterals;

// The coroutines here await named tasks only: g++ 12 destroys some non-trivial temporaries of a
// co_await expression twice.

namespace tessaro {

namespace {

// Whether yt-dlp takes the options every call of ours starts with: an old release answers its
// version but refuses them (Debian 12's own does), so that every download would fail.
QCoro::Task<bool> ytDlpTakesOurOptions(BundledTools tools) {
    using namespace std::chrono_literals;
    const auto ytDlp = std::make_shared<YtDlp>(tools);
    YtDlp::Options options;
    options.timeLimit = 30s;
    std::optional<YtDlpResult> result;
    try {
        QCoro::Task<YtDlpResult> running = ytDlp->run(
            YtDlpCall::version, tools.ytDlpArguments() << u"--version"_s, std::move(options));
        result = co_await std::move(running);
    } catch (...) {
        co_return false;
    }
    co_return result->succeeded();
}

} // namespace

QCoro::Task<ToolReadiness> checkToolReadiness(std::shared_ptr<ToolInventory> inventory,
                                              QList<ToolRelease> table) {
    QCoro::Task<QList<ToolStatus>> reading = inventory->checkAll();
    const QList<ToolStatus> statuses = co_await std::move(reading);
    ToolReadiness readiness;
    for (const ToolStatus &status : statuses) {
        if (!status.isAvailable())
            readiness.unusable << status.name;
    }
    if (!readiness.unusable.contains(u"yt-dlp"_s)) {
        QCoro::Task<bool> asking = ytDlpTakesOurOptions(inventory->tools());
        const bool takes = co_await std::move(asking);
        if (!takes)
            readiness.unusable.prepend(u"yt-dlp"_s);
    }
    readiness.releases = releasesHolding(readiness.unusable, table);
    co_return readiness;
}

QList<ToolRelease> releasesHolding(const QStringList &tools, const QList<ToolRelease> &table) {
    QList<ToolRelease> releases;
    for (const ToolRelease &release : table) {
        for (const ToolRelease::Member &member : release.members) {
            if (tools.contains(member.tool)) {
                releases << release;
                break;
            }
        }
    }
    return releases;
}

bool comesAsDownload(const QString &tool) {
    return !releasesHolding({tool}, toolReleases()).isEmpty();
}

} // namespace tessaro
