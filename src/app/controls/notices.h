// The one way to show a notice (the short message at the bottom of the window): anything in the
// window posts to the engine's one Notices object, and the screen's notice host shows what is
// posted. Nothing relays notices up through the items in between.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace tessaro {

class Notices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Notices(QObject *parent = nullptr);

    // The engine's one Notices object.
    [[nodiscard]] static Notices *of(QQmlEngine &engine);

    Q_INVOKABLE void post(const QString &text);

Q_SIGNALS:
    void posted(const QString &text);
};

} // namespace tessaro
