// The desktop shell on a freedesktop session bus: the file manager's ShowItems, the notification
// service, and the launcher entry signal that KDE's and GNOME's docks read for progress and a
// count.
#pragma once

#include "services/system/desktop_shell.h"

#include <QDBusConnection>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tessaro {

class FreedesktopShell : public DesktopShell {
    Q_OBJECT

public:
    // The program's desktop entry, as the launcher entry signal names it.
    static const QString launcherEntryUri;
    // Where the launcher entry signal comes from.
    static const QString launcherEntryPath;

    explicit FreedesktopShell(QDBusConnection bus, QObject *parent = nullptr);

    void showInFolder(const QString &path) override;
    void notify(const QString &summary, const QString &body) override;
    void showTaskbarState(const TaskbarState &state) override;

private Q_SLOTS:
    void actionInvoked(uint id, const QString &actionKey);

private:
    struct Notification {
        QString summary;
        QString body;
    };
    void sendPending();

    QDBusConnection m_bus;
    // Whether the notification service reads markup in the body (then the body is escaped);
    // none until it has said.
    std::optional<bool> m_bodyMarkup;
    bool m_askingCapabilities = false;
    QList<Notification> m_pending;
    // The ids of this program's notifications: the service signals every program's clicks.
    QSet<uint> m_sent;
};

} // namespace tessaro
