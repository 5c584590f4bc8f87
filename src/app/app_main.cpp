#include "app_main.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace tessaro {

void initializeEngine(QQmlEngine &engine, const QStringList &arguments) {
    Q_UNUSED(arguments);
    engine.addImportPath(u"qrc:/"_s);
}

QUrl rootItemUrl() { return QUrl(u"qrc:/Tessaro/TessaroApp.qml"_s); }

} // namespace tessaro
