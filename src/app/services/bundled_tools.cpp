/*
 * Builds tool paths from one folder fixed at construction, and from them the arguments that tie
 * yt-dlp to the ffmpeg and deno found there.
 */
#include "services/bundled_tools.h"

#include "support/failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

QString defaultToolsDirectory() {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    // The canonical path follows symbolic links, so a linked launcher still finds the tools beside
    // the real file. It is empty when it cannot be resolved; the plain path then serves.
    QString folder = QFileInfo(executable.canonicalFilePath()).absolutePath();
    if (executable.canonicalFilePath().isEmpty())
        folder = executable.absolutePath();
    return QDir::toNativeSeparators(folder + u"/tools"_s);
}

} // namespace

BundledTools::BundledTools() : m_toolsDirectory(defaultToolsDirectory()) {}

BundledTools::BundledTools(QString toolsDirectory) : m_toolsDirectory(std::move(toolsDirectory)) {}

QString BundledTools::executable(const QString &name) const {
    if (name != u"yt-dlp"_s && name != u"ffmpeg"_s && name != u"ffprobe"_s && name != u"deno"_s)
        throw ArgumentFailure(u"name"_s, name);
    QString path = m_toolsDirectory;
    if (!path.isEmpty() && !path.endsWith(QDir::separator()) && !path.endsWith(u'/'))
        path += QDir::separator();
    return path + name + u".exe"_s;
}

QStringList BundledTools::ytDlpArguments() const {
    // Order matters: --no-js-runtimes clears the enabled runtimes, so it has to precede the option
    // that enables deno.
    return {u"--ignore-config"_s,  u"--no-plugin-dirs"_s,  u"--no-remote-components"_s,
            u"--no-update"_s,      u"--ffmpeg-location"_s, executable(u"ffmpeg"_s),
            u"--no-js-runtimes"_s, u"--js-runtimes"_s,     u"deno:"_s + executable(u"deno"_s)};
}

} // namespace tessaro
