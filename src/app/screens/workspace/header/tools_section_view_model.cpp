/*
 * Reads tool versions and runs the yt-dlp update in coroutines that nobody awaits, and publishes
 * what they find through the list model and properties. Setting the controller starts the first
 * reading, and an update that ends starts another. Either coroutine can resume after this object
 * is gone, so each holds a QPointer to it and tests that before touching a member.
 */
#include "screens/workspace/header/tools_section_view_model.h"

#include "controllers/tool_updates.h"
#include "services/tools/tool_inventory.h"

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace tessaro {

ToolsSectionViewModel::ToolsSectionViewModel(QObject *parent)
    : QObject(parent), m_tools(new ToolListModel(this)) {}

ToolsSectionViewModel::~ToolsSectionViewModel() = default;

void ToolsSectionViewModel::setToolUpdates(ToolUpdates *toolUpdates) {
    if (toolUpdates == m_toolUpdates)
        return;
    if (m_toolUpdates)
        disconnect(m_toolUpdates, nullptr, this, nullptr);
    m_toolUpdates = toolUpdates;
    if (m_toolUpdates) {
        connect(m_toolUpdates, &ToolUpdates::changed, this,
                &ToolsSectionViewModel::onToolUpdatesChanged);
    }
    Q_EMIT toolUpdatesChanged();
    // The new controller may already be updating, and its signal would not tell of that, so its
    // state is compared here once.
    onToolUpdatesChanged();
    refresh();
}

bool ToolsSectionViewModel::isUpdating() const {
    return m_toolUpdates && m_toolUpdates->isYtDlpUpdating();
}

QString ToolsSectionViewModel::updateStep() const {
    return m_toolUpdates ? m_toolUpdates->ytDlpUpdateStep() : QString();
}

void ToolsSectionViewModel::onToolUpdatesChanged() {
    const bool updating = isUpdating();
    const QString step = updateStep();
    // The controller's signal does not say what changed; updatingChanged goes out only when the
    // flag or the step differs from the last pair told.
    if (updating == m_wasUpdating && step == m_lastStep)
        return;
    m_wasUpdating = updating;
    m_lastStep = step;
    Q_EMIT updatingChanged();
}

void ToolsSectionViewModel::setChecking(bool checking) {
    if (checking == m_checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

void ToolsSectionViewModel::refresh() {
    if (!m_toolUpdates || m_toolUpdates->isDisposed())
        return;
    const std::shared_ptr<ToolInventory> inventory = m_toolUpdates->toolInventory();
    QStringList paths;
    for (const QString &name : ToolInventory::toolNames())
        paths.append(inventory->tools().executable(name));
    // Placeholders come before the reading starts, so the rows are there while the tools answer.
    m_tools->setChecking(ToolInventory::toolNames(), paths);
    setChecking(true);
    // A new number makes a reading under way stale: when 2 starts, 1 ends without writing its
    // statuses or clearing the checking flag, which then belongs to 2.
    readVersions(++m_generation);
}

// Nobody awaits the reading, so nothing may escape it.
QCoro::Task<void> ToolsSectionViewModel::readVersions(quint64 generation) {
    const QPointer<ToolsSectionViewModel> self(this);
    std::optional<QList<ToolStatus>> statuses;
    try {
        // Held by this frame: the controller may be deleted while the tools answer.
        const std::shared_ptr<ToolInventory> inventory = m_toolUpdates->toolInventory();
        QCoro::Task<QList<ToolStatus>> reading = inventory->checkAll();
        statuses = co_await std::move(reading);
    } catch (...) {
        // Stopped: the application is closing.
    }
    // `self` is tested first because m_generation is a member.
    if (!self || generation != m_generation)
        co_return;
    // Empty after an exception: the rows keep what they had, and the checking flag is still
    // cleared below.
    if (statuses)
        m_tools->setStatuses(*statuses);
    setChecking(false);
}

void ToolsSectionViewModel::updateYtDlp() {
    if (!m_toolUpdates || m_toolUpdates->isDisposed() || m_awaitingUpdate)
        return;
    // Set before the wait begins, so a second request during it is ignored and one result is not
    // announced twice.
    m_awaitingUpdate = true;
    awaitUpdate();
}

QCoro::Task<void> ToolsSectionViewModel::awaitUpdate() {
    const QPointer<ToolsSectionViewModel> self(this);
    const QFuture<void> done = m_toolUpdates->updateYtDlp().future();
    co_await done;
    if (!self)
        co_return;
    m_awaitingUpdate = false;
    // The controller may have gone during the wait, even though this object is still here.
    if (!m_toolUpdates || m_toolUpdates->isDisposed())
        co_return;
    if (const std::optional<YtDlpUpdate> result = m_toolUpdates->lastYtDlpUpdate()) {
        // Text and success share one change signal, so both are stored before it is emitted.
        m_updateResult = result->message();
        m_updateSucceeded = result->succeeded();
        Q_EMIT updateResultChanged();
        Q_EMIT noticeRequested(m_updateResult);
    }
    refresh();
}

} // namespace tessaro
