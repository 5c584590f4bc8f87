#include "app_main.h"

#include "controls/accessible_controls.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace tessaro {

void applyApplicationIdentity() {
    QCoreApplication::setOrganizationName(u"Morvane"_s);
    QCoreApplication::setOrganizationDomain(u"morvane.com"_s);
    QCoreApplication::setApplicationName(u"Tessaro"_s);
    QCoreApplication::setApplicationVersion(u"0.5.0-beta+1"_s);
}

QString applicationTitle() {
    return u"Tessaro! – Paste a Link. Grab Your Clip."_s;
}

void initializeEngine(QQmlEngine &engine, const QStringList &arguments) {
    Q_UNUSED(arguments);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(english);
    engine.setUiLanguage(english.bcp47Name());
    engine.addImportPath(u"qrc:/"_s);
    installAccessibleControls();
}

QUrl rootItemUrl() {
    return QUrl(u"qrc:/Tessaro/TessaroApp.qml"_s);
}

} // namespace tessaro
