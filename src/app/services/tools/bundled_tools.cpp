/*
 * Settles at construction which tools folders are in play, then builds tool paths and yt-dlp
 * arguments from them. The default constructor derives the folder from the running executable and
 * hands it to forInstall, which tests write access once. A later change of permissions is
 * therefore not noticed by an existing object. The disk is searched anew on each call of
 * executable, though, so a tool added to the per-user folder meanwhile is found.
 */
#include "services/tools/bundled_tools.h"

#include "support/failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

QString defaultToolsDirectory() {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    // Resolves symbolic links, so a start through a link elsewhere still leads to the tools beside
    // the real executable. The canonical path is empty when it cannot be resolved; the plain path
    // then serves.
    QString folder = QFileInfo(executable.canonicalFilePath()).absolutePath();
    if (executable.canonicalFilePath().isEmpty())
        folder = executable.absolutePath();
    return QDir::toNativeSeparators(folder + u"/tools"_s);
}

// Whether the folder can be written, or made where it does not exist yet.
bool canWrite(const QString &folder) {
    QFileInfo info(folder);
    // Climbs to the nearest existing ancestor: with only /opt present, /opt/app/tools is judged by
    // /opt.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // A root is its own parent, so without this a missing drive would loop forever.
        if (parent == info.absoluteFilePath())
            return false;
        info = QFileInfo(parent);
    }
    return info.isDir() && info.isWritable();
}

QString perUserToolsDirectory() {
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/tools"_s);
}

} // namespace

BundledTools::BundledTools() : BundledTools(forInstall(defaultToolsDirectory())) {}

BundledTools::BundledTools(QString toolsDirectory) : m_toolsDirectory(std::move(toolsDirectory)) {}

BundledTools::BundledTools(QString toolsDirectory, QString userToolsDirectory)
    : m_toolsDirectory(std::move(toolsDirectory)),
      m_userToolsDirectory(std::move(userToolsDirectory)) {}

BundledTools BundledTools::forInstall(const QString &toolsDirectory) {
    return BundledTools(toolsDirectory,
                        canWrite(toolsDirectory) ? QString() : perUserToolsDirectory());
}

QStringList BundledTools::searchOrder() const {
    if (m_userToolsDirectory.isEmpty())
        return {m_toolsDirectory};
    return {m_userToolsDirectory, m_toolsDirectory};
}

QString BundledTools::executableIn(const QString &folder, const QString &name) {
    if (name != u"yt-dlp"_s && name != u"ffmpeg"_s && name != u"ffprobe"_s && name != u"deno"_s)
        throw ArgumentFailure(u"name"_s, name);
    QString path = folder;
    // Both separators are tested because Windows paths may end in either. An empty folder gets
    // none, which keeps the result relative instead of pointing at the root.
    if (!path.isEmpty() && !path.endsWith(QDir::separator()) && !path.endsWith(u'/'))
        path += QDir::separator();
    return path + name + u".exe"_s;
}

QString BundledTools::executable(const QString &name) const {
    if (!m_userToolsDirectory.isEmpty()) {
        const QString own = executableIn(m_userToolsDirectory, name);
        if (QFileInfo(own).isFile())
            return own;
    }
    return executableIn(m_toolsDirectory, name);
}

QStringList BundledTools::ytDlpArguments() const {
    // The order matters: --no-js-runtimes clears the list, defaults included, before --js-runtimes
    // adds deno. The ffmpeg and deno paths are looked up separately and may come from different
    // folders.
    return {u"--ignore-config"_s,  u"--no-plugin-dirs"_s,  u"--no-remote-components"_s,
            u"--no-update"_s,      u"--ffmpeg-location"_s, executable(u"ffmpeg"_s),
            u"--no-js-runtimes"_s, u"--js-runtimes"_s,     u"deno:"_s + executable(u"deno"_s)};
}

} // namespace tessaro
