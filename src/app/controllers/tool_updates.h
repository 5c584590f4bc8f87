// The tools folder's versions, the hint about an old yt-dlp and the update of yt-dlp. The update
// runs alone: it waits for the running clip and subtitle listings, and they wait for it, through
// the one gate that every use of yt-dlp passes.
#pragma once

#include "services/tools/bundled_tools.h"
#include "services/tools/tool_inventory.h"
#include "services/ytdlp/yt_dlp.h"
#include "services/ytdlp/yt_dlp_updater.h"
#include "support/async_operation.h"
#include "support/tool_use_gate.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

// Takes `gate` for a change of the tools folder (an update, getting tools): waits for another
// change to end, then holds back new uses and waits for the running ones, calling `waiting` first
// when it must. Always pair with gate->endExclusive(), also when the caller went meanwhile.
QCoro::Task<void> beginToolsChange(std::shared_ptr<ToolUseGate> gate,
                                   std::function<void()> waiting);

class ToolUpdates : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the tool updates.")

    Q_PROPERTY(bool ytDlpUpdating READ isYtDlpUpdating NOTIFY ytDlpUpdatingChanged)
    Q_PROPERTY(QString ytDlpUpdateStep READ ytDlpUpdateStep NOTIFY ytDlpUpdateStepChanged)

public:
    // `clipRunning` tells whether a clip is being made, for the text of a waiting update. An
    // update takes `ytDlp`'s gate alone.
    ToolUpdates(std::shared_ptr<YtDlp> ytDlp, ToolInventory::Today today,
                std::function<bool()> clipRunning, QObject *parent = nullptr);

    // Reads the tools folder's tool versions; shared with the about dialog's tools section.
    [[nodiscard]] std::shared_ptr<ToolInventory> toolInventory();

    // Every yt-dlp call of the program goes through it.
    [[nodiscard]] const std::shared_ptr<YtDlp> &ytDlp() const { return m_ytDlp; }
    // Waits until no update of yt-dlp holds it back, then holds one use of the tools while the
    // turn lives; none when the tools were disposed of meanwhile.
    QCoro::Task<std::optional<YtDlp::Turn>> enterYtDlpUse();
    // The old-yt-dlp hint for a failure that yt-dlp may have caused; none for a recent release.
    QCoro::Task<std::optional<QString>> oldYtDlpHintNow();

    // Starts or joins the update of the tools folder's yt-dlp. The result is lastYtDlpUpdate()
    // once the operation has finished (none after dispose()).
    AsyncOperation updateYtDlp();
    [[nodiscard]] bool isYtDlpUpdating() const { return m_update.has_value(); }
    // What the running update does now, one short text; empty when none runs.
    [[nodiscard]] QString ytDlpUpdateStep() const { return m_step; }
    [[nodiscard]] std::optional<YtDlpUpdate> lastYtDlpUpdate() const { return m_lastUpdate; }

    // The gate every use of the tools passes; a change of the tools takes it alone.
    [[nodiscard]] std::shared_ptr<ToolUseGate> toolsGate() const { return m_ytDlp->gate(); }
    // What a change of the tools waits for while a clip or a listing runs.
    [[nodiscard]] QString waitingText() const;

    // Stops the running readings and update. Final.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void ytDlpUpdatingChanged();
    void ytDlpUpdateStepChanged();
    // Once after every change of this object's state.
    void changed();
    // An update ended: uses of yt-dlp that waited may go on.
    void ytDlpUpdateEnded();

private:
    QCoro::Task<void> runYtDlpUpdate(AsyncOperation operation);
    void setStep(const QString &step);
    void setState(std::optional<AsyncOperation> update, const QString &step);

    std::shared_ptr<YtDlp> m_ytDlp;
    BundledTools m_tools;
    ToolInventory::Today m_today;
    std::function<bool()> m_clipRunning;
    bool m_disposed = false;
    std::shared_ptr<ToolInventory> m_inventory;
    std::shared_ptr<YtDlpUpdater> m_updater;
    std::optional<AsyncOperation> m_update;
    QString m_step;
    std::optional<YtDlpUpdate> m_lastUpdate;
};

} // namespace tessaro
