/*
 * Turns shell requests into messages on the bus handed to the constructor without waiting for
 * answers; replies come back through watchers on the event loop. Without a connected bus, showing
 * a file falls back to opening its folder, and the other requests do nothing. Notifications queue
 * in m_pending until the service has said whether it reads markup, then go out together. The ids
 * it answers with are kept in m_sent, so that a later click can be matched to them.
 */
#include "services/system/freedesktop_shell.h"

#include "support/application_id.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

const QString fileManagerService = u"org.freedesktop.FileManager1"_s;
const QString fileManagerPath = u"/org/freedesktop/FileManager1"_s;
const QString notificationsService = u"org.freedesktop.Notifications"_s;
const QString notificationsPath = u"/org/freedesktop/Notifications"_s;
const QString launcherEntryInterface = u"com.canonical.Unity.LauncherEntry"_s;
const QString desktopEntryName = QStringLiteral(TESSARO_APPLICATION_ID);
// A file manager that is slow to start still answers within this; after it, the folder opens.
constexpr int showItemsTimeoutMs = 10000;

// The service's bus name is also its interface name, hence the repeated argument.
QDBusMessage notificationsCall(const QString &method) {
    return QDBusMessage::createMethodCall(notificationsService, notificationsPath,
                                          notificationsService, method);
}

} // namespace

const QString FreedesktopShell::launcherEntryUri =
    QStringLiteral("application://" TESSARO_APPLICATION_ID ".desktop");
// The id's dots as the path's slashes: "/com/morvane/tessaro".
const QString FreedesktopShell::launcherEntryPath =
    u"/"_s + QStringLiteral(TESSARO_APPLICATION_ID).replace(u'.', u'/');

FreedesktopShell::FreedesktopShell(QDBusConnection bus, QObject *parent)
    : DesktopShell(parent), m_bus(std::move(bus)) {
    // Clicks arrive as a bus signal, so one connection made here serves every notification sent
    // later.
    if (m_bus.isConnected())
        m_bus.connect(notificationsService, notificationsPath, notificationsService,
                      u"ActionInvoked"_s, this, SLOT(actionInvoked(uint, QString)));
}

void FreedesktopShell::showInFolder(const QString &path) {
    if (!m_bus.isConnected()) {
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService, fileManagerPath,
                                                       fileManagerService, u"ShowItems"_s);
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // The watcher is a child of this object, so if the shell is destroyed first, the reply is
    // dropped and the fallback does not run.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, showItemsTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [path](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                // No file manager on the bus that can select files: the folder at least.
                if (finished->isError())
                    openFolderOf(path);
            });
}

void FreedesktopShell::notify(const QString &summary, const QString &body) {
    if (!m_bus.isConnected())
        return;
    m_pending.append({summary, body});
    // Tests whether the answer is known, not what it is: a known false sends at once too.
    if (m_bodyMarkup) {
        sendPending();
        return;
    }
    // The first call finds false here and goes on to ask; later ones find true and leave their
    // entry in the queue for the reply already on its way.
    if (std::exchange(m_askingCapabilities, true))
        return;
    auto *watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(notificationsCall(u"GetCapabilities"_s)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<QStringList> reply = *finished;
                // Cleared on failure too, while m_bodyMarkup stays empty, so the next notification
                // asks again.
                m_askingCapabilities = false;
                if (reply.isError()) {
                    // No notification service: nothing to show them with.
                    m_pending.clear();
                    return;
                }
                m_bodyMarkup = reply.value().contains(u"body-markup"_s);
                sendPending();
            });
}

// Needs m_bodyMarkup to hold a value, since it is dereferenced for each entry; both callers make
// sure of that.
void FreedesktopShell::sendPending() {
    // The exchange empties the queue before the first send, so no entry goes out twice.
    for (const Notification &notification : std::exchange(m_pending, {})) {
        QDBusMessage call = notificationsCall(u"Notify"_s);
        // Clip titles are any text: where the service reads markup, they must not be read as it.
        const QString body = *m_bodyMarkup ? notification.body.toHtmlEscaped() : notification.body;
        const QVariantMap hints{{u"desktop-entry"_s, desktopEntryName}};
        // The explicit types matter, as D-Bus matches arguments by type: uint(0) replaces no
        // earlier notification, and int(-1) leaves the display time to the service. The actions
        // are a flat list of key and label pairs.
        call << u"Tessaro!"_s << uint(0) << desktopEntryName << notification.summary << body
             << QStringList{u"default"_s, tr("Show Tessaro!")} << hints << int(-1);
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher *finished) {
                    finished->deleteLater();
                    const QDBusPendingReply<uint> reply = *finished;
                    if (!reply.isError())
                        m_sent.insert(reply.value());
                });
    }
}

void FreedesktopShell::actionInvoked(uint id, const QString &actionKey) {
    // The key is tested first, so another action leaves the id in place. remove() is true only for
    // an id still in the set, so a second click on the same notification emits nothing.
    if (actionKey == u"default"_s && m_sent.remove(id))
        Q_EMIT notificationActivated();
}

void FreedesktopShell::showTaskbarState(const TaskbarState &state) {
    if (!m_bus.isConnected())
        return;
    QDBusMessage update =
        QDBusMessage::createSignal(launcherEntryPath, launcherEntryInterface, u"Update"_s);
    // Values and their visibility travel separately: a running job without a known fraction shows
    // a bar at 0.0, and a count of 0 is sent but hidden.
    const QVariantMap properties{
        {u"progress"_s, state.fraction.value_or(0.0)},
        {u"progress-visible"_s, state.running},
        {u"count"_s, qint64(state.jobsLeft)},
        {u"count-visible"_s, state.jobsLeft > 0},
    };
    update << launcherEntryUri << properties;
    m_bus.send(update);
}

} // namespace tessaro
