/*
 * Finds an engine's singleton through a type id looked up once, and passes posted texts on as
 * signals.
 */
#include "controls/notices.h"

#include <QQmlEngine>

namespace tessaro {

Notices::Notices(QObject *parent) : QObject(parent) {}

Notices *Notices::of(QQmlEngine &engine) {
    static const int typeId = qmlTypeId("Tessaro", 1, 0, "Notices");
    return engine.singletonInstance<Notices *>(typeId);
}

void Notices::post(const QString &text) {
    Q_EMIT posted(text);
}

} // namespace tessaro
