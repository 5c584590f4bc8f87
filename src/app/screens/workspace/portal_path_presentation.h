// How a folder path is shown to a person. A sandboxed desktop hands folders over through its
// document portal as /run/user/UID/doc/DOCUMENT-ID/…; the machine-made prefix says nothing to the
// user, so labels show only what follows it. Any other path is shown as it is.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaro {

// What follows a document portal's prefix, without trailing slashes; none when the path is not
// a portal path or what follows is empty or holds an empty, "." or ".." piece.
[[nodiscard]] std::optional<QString> portalPathSuffix(const QString &path);

// The portal suffix of a path when it has one, else the path unchanged.
[[nodiscard]] QString outputFolderLabel(const QString &path);

// outputFolderLabel for QML.
class PortalPathPresentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString outputFolderLabel(const QString &path) {
        return tessaro::outputFolderLabel(path);
    }
};

} // namespace tessaro
