// A completed card's "open clip" and "show in folder" actions: opens the clip with the desktop's
// default program for it, or shows it selected in its folder, or says that the clip is no longer
// where it was saved. Lives inside its card; when the card is gone before the check has
// answered, nothing happens.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class ClipOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void open(const QString &path);
    Q_INVOKABLE void showInFolder(const QString &path);

Q_SIGNALS:
    // "The clip is no longer at <path>.", or why it could not be opened.
    void noticeRequested(const QString &text);

private:
    enum class Action { open, showInFolder };
    QCoro::Task<void> run(Action action, QString path);
};

} // namespace tessaro
