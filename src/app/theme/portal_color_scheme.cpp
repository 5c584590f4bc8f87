/*
 * Follows the desktop's colour scheme through two routes that meet in apply(): the answer to one
 * asynchronous Read call, and the SettingChanged signal. Both hand over a variant, which apply()
 * unwraps, turns into an optional bool and compares with m_prefersDark before it emits. Without a
 * bus connection neither route is set up and the preference stays empty.
 */
#include "theme/portal_color_scheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceNamespace = u"org.freedesktop.appearance"_s;
const QString colorSchemeKey = u"color-scheme"_s;

// Read hands the value back wrapped in one variant more than the change signal does.
QVariant unwrap(QVariant value) {
    // A loop, so that both routes can share apply() whatever their depth of wrapping; a plain
    // value passes through unchanged.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

PortalColorScheme::PortalColorScheme(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus) {
    if (!m_bus.isConnected())
        return;
    // Subscribed before Read is sent, so that a change made while the answer is under way is not
    // missed.
    m_bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    read << appearanceNamespace << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                // Deferred, because the watcher is still emitting the signal that runs this
                // lambda.
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                // No portal, or one without the setting: the platform's palette decides.
                if (reply.isError())
                    return;
                apply(reply.value().variant());
            });
}

void PortalColorScheme::settingChanged(const QString &nameSpace, const QString &key,
                                       const QDBusVariant &value) {
    // The signal covers other settings too, so both names must match.
    if (nameSpace == appearanceNamespace && key == colorSchemeKey)
        apply(value.variant());
}

void PortalColorScheme::apply(const QVariant &value) {
    // 1 prefers dark, 2 prefers light, 0 (and anything unknown) states no preference.
    bool ok = false;
    const uint scheme = unwrap(value).toUInt(&ok);
    std::optional<bool> prefersDark;
    if (ok && scheme == 1)
        prefersDark = true;
    else if (ok && scheme == 2)
        prefersDark = false;
    // Empty and false differ here: going from no preference to light does emit.
    if (prefersDark == m_prefersDark)
        return;
    m_prefersDark = prefersDark;
    Q_EMIT prefersDarkChanged();
}

} // namespace tessaro
