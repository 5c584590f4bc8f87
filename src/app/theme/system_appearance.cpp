/*
 * Keeps one dark-or-light flag in step with the platform. Application palette changes, the
 * portal's signal and the Windows settings broadcast serve merely as triggers: each leads to
 * update(), which reads the sources afresh and emits when the result differs from m_prefersDark. A
 * preference stated by the platform outranks the palette.
 */
#include "theme/system_appearance.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>

#include <functional>

#ifdef TESSARO_HAVE_PORTAL
#include "theme/portal_color_scheme.h"
#endif

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

#ifdef Q_OS_WIN
// None when the value is missing (older Windows): the palette decides then.
std::optional<bool> registryPrefersDark() {
    const QSettings personalize(
        u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"_s,
        QSettings::NativeFormat);
    const QVariant value = personalize.value(u"AppsUseLightTheme"_s);
    if (!value.isValid())
        return std::nullopt;
    // The value asks about light, so the test is inverted: 0 means dark, 1 means light.
    return value.toInt() == 0;
}

// Windows broadcasts WM_SETTINGCHANGE with "ImmersiveColorSet" when the app theme changes.
class SettingChangeFilter : public QAbstractNativeEventFilter {
public:
    explicit SettingChangeFilter(std::function<void()> onChange)
        : m_onChange(std::move(onChange)) {}
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        // lParam can be null for this message, so it is tested before it is read as a string.
        if (msg->message == WM_SETTINGCHANGE && msg->lParam &&
            QStringView(reinterpret_cast<const wchar_t *>(msg->lParam)) == u"ImmersiveColorSet")
            m_onChange();
        // False lets the message travel on to Qt and other filters, even after onChange has run.
        return false;
    }

private:
    std::function<void()> m_onChange;
};
#endif

} // namespace

// Defined here so that the header needs neither the portal nor the Windows types; it is empty
// where neither macro is set.
struct SystemAppearance::Sources {
#ifdef TESSARO_HAVE_PORTAL
    std::unique_ptr<PortalColorScheme> portal;
#endif
#ifdef Q_OS_WIN
    std::unique_ptr<SettingChangeFilter> settingChanges;
#endif
};

bool paletteIsDark() {
    // Without a GUI application there is no palette to judge by, which counts as light.
    if (!qGuiApp)
        return false;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

SystemAppearance::SystemAppearance(QObject *parent)
    : QObject(parent), m_sources(std::make_unique<Sources>()) {
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
#ifdef TESSARO_HAVE_PORTAL
    m_sources->portal = std::make_unique<PortalColorScheme>(QDBusConnection::sessionBus());
    // The portal answers after this constructor has returned, so the first update() falls back to
    // the palette and this connection brings the correction.
    connect(m_sources->portal.get(), &PortalColorScheme::prefersDarkChanged, this,
            &SystemAppearance::update);
#endif
#ifdef Q_OS_WIN
    m_sources->settingChanges = std::make_unique<SettingChangeFilter>([this] { update(); });
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installNativeEventFilter(m_sources->settingChanges.get());
#endif
    update();
}

SystemAppearance::~SystemAppearance() {
#ifdef Q_OS_WIN
    // The filter's callback uses this object, so it is taken out before m_sources is destroyed.
    // The ordinary event filter needs no such step: Qt drops it with the QObject.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(m_sources->settingChanges.get());
#endif
}

bool SystemAppearance::eventFilter(QObject *watched, QEvent *event) {
    // A filter on the application sees the events of its other objects too, hence the check of the
    // receiver.
    if (event->type() == QEvent::ApplicationPaletteChange &&
        watched == QCoreApplication::instance())
        update();
    return QObject::eventFilter(watched, event);
}

void SystemAppearance::update() {
    std::optional<bool> stated;
#ifdef TESSARO_HAVE_PORTAL
    stated = m_sources->portal->prefersDark();
#endif
#ifdef Q_OS_WIN
    stated = registryPrefersDark();
#endif
    // A stated false is still a value and wins over a dark palette; the palette's answer counts
    // only when the optional is empty.
    const bool prefersDark = stated.value_or(paletteIsDark());
    if (prefersDark == m_prefersDark)
        return;
    m_prefersDark = prefersDark;
    Q_EMIT prefersDarkChanged();
}

} // namespace tessaro
