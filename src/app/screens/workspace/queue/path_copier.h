// A job card's "copy output path" action: puts the path on the clipboard and asks for the notice
// that says how it went. Lives inside its card; when the card is gone before the clipboard has
// answered, nothing is reported.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class PathCopier : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void copyPath(const QString &path);

Q_SIGNALS:
    // "Output path copied", or "Could not copy path: " and the failure's text.
    void noticeRequested(const QString &text);

private:
    QCoro::Task<void> runCopy(QString path);
};

} // namespace tessaro
