/*
 * Feeds a section that lists the external tools with their versions and runs the yt-dlp update.
 * Setting a controller starts a reading of the versions, and a finished update starts another.
 * Both waits are coroutines that may outlive the model or its controller, so each checks what is
 * still there after resuming, before it touches a member.
 */
#include "screens/tools_section_model.h"

#include "controllers/clip_controller.h"
#include "services/tool_inventory.h"

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace tessaro {

ToolsSectionModel::ToolsSectionModel(QObject *parent)
    : QObject(parent), m_tools(new ToolListModel(this)) {}

ToolsSectionModel::~ToolsSectionModel() = default;

void ToolsSectionModel::setController(ClipController *controller) {
    if (controller == m_controller)
        return;
    // Without this, changes of the former controller would still reach onControllerChanged().
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller) {
        connect(m_controller, &ClipController::changed, this,
                &ToolsSectionModel::onControllerChanged);
    }
    Q_EMIT controllerChanged();
    // The new controller may already be updating, and its changed signal will not tell of a state
    // reached earlier.
    onControllerChanged();
    refresh();
}

bool ToolsSectionModel::isUpdating() const {
    return m_controller && m_controller->isYtDlpUpdating();
}

QString ToolsSectionModel::updateStep() const {
    return m_controller ? m_controller->ytDlpUpdateStep() : QString();
}

void ToolsSectionModel::onControllerChanged() {
    const bool updating = isUpdating();
    const QString step = updateStep();
    // The controller's signal does not say what changed, so the last seen pair decides whether the
    // update state did.
    if (updating == m_wasUpdating && step == m_lastStep)
        return;
    m_wasUpdating = updating;
    m_lastStep = step;
    Q_EMIT updatingChanged();
}

void ToolsSectionModel::setChecking(bool checking) {
    if (checking == m_checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

void ToolsSectionModel::refresh() {
    if (!m_controller || m_controller->isDisposed())
        return;
    const std::shared_ptr<ToolInventory> inventory = m_controller->toolInventory();
    QStringList paths;
    // Paths follow the order of toolNames(), so a name and its path share an index.
    for (const QString &name : ToolInventory::toolNames())
        paths.append(inventory->tools().executable(name));
    m_tools->setChecking(ToolInventory::toolNames(), paths);
    setChecking(true);
    // Each refresh takes a new number. If a second one starts during the first, the first resumes
    // with 1 while m_generation is 2 and drops its result.
    readVersions(++m_generation);
}

// Nobody awaits the reading, so nothing may escape it.
QCoro::Task<void> ToolsSectionModel::readVersions(quint64 generation) {
    const QPointer<ToolsSectionModel> self(this);
    std::optional<QList<ToolStatus>> statuses;
    try {
        // Held by this frame: the controller may be deleted while the tools answer.
        const std::shared_ptr<ToolInventory> inventory = m_controller->toolInventory();
        QCoro::Task<QList<ToolStatus>> reading = inventory->checkAll();
        statuses = co_await std::move(reading);
    } catch (...) {
        // Stopped: the application is closing.
    }
    if (!self || generation != m_generation)
        co_return;
    if (statuses)
        m_tools->setStatuses(*statuses);
    // Cleared after a failed reading too, or the section would go on showing a check that has
    // ended.
    setChecking(false);
}

void ToolsSectionModel::updateYtDlp() {
    if (!m_controller || m_controller->isDisposed() || m_awaitingUpdate)
        return;
    // Set before the wait begins, so a second request made meanwhile returns at the check above.
    m_awaitingUpdate = true;
    awaitUpdate();
}

QCoro::Task<void> ToolsSectionModel::awaitUpdate() {
    const QPointer<ToolsSectionModel> self(this);
    const QFuture<void> done = m_controller->updateYtDlp().future();
    co_await done;
    if (!self)
        co_return;
    m_awaitingUpdate = false;
    if (!m_controller || m_controller->isDisposed())
        co_return;
    if (const std::optional<YtDlpUpdate> result = m_controller->lastYtDlpUpdate()) {
        m_updateResult = result->message();
        m_updateSucceeded = result->succeeded();
        Q_EMIT updateResultChanged();
        Q_EMIT noticeRequested(m_updateResult);
    }
    // The update may have changed a version, so the tools are read again.
    refresh();
}

} // namespace tessaro
