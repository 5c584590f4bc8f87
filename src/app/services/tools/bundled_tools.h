// Where the external tools live and the options every yt-dlp call starts with.
//
// The tools folder is `tools` beside the executable. Where that folder cannot be written (a
// system-wide install, such as the Debian package's /usr/lib/tessaro/tools), tools the program
// gets or updates itself go to a per-user tools folder instead (`tools` in the user's
// application data folder), and each tool found there is used before the one beside the
// executable. A portable or per-user install keeps the one folder.
#pragma once

#include <QString>
#include <QStringList>

namespace tessaro {

class BundledTools {
public:
    // The folders of the running executable's install.
    BundledTools();
    // One folder, as given.
    explicit BundledTools(QString toolsDirectory);
    // The folder beside the executable and the per-user one (empty: none), as given.
    BundledTools(QString toolsDirectory, QString userToolsDirectory);
    // The folders for an install whose tools folder is `toolsDirectory`: the per-user one too
    // when that folder cannot be written.
    [[nodiscard]] static BundledTools forInstall(const QString &toolsDirectory);

    // The folder beside the executable.
    [[nodiscard]] const QString &toolsDirectory() const { return m_toolsDirectory; }
    // The per-user folder; empty for an install that keeps the one folder.
    [[nodiscard]] const QString &userToolsDirectory() const { return m_userToolsDirectory; }
    // Where tools the program gets or updates go.
    [[nodiscard]] const QString &installDirectory() const {
        return m_userToolsDirectory.isEmpty() ? m_toolsDirectory : m_userToolsDirectory;
    }
    // The folders looked in, in order.
    [[nodiscard]] QStringList searchOrder() const;

    // Full path of "yt-dlp", "ffmpeg", "ffprobe" or "deno" (name + ".exe" on every platform): the
    // per-user folder's when it has the tool, else the one beside the executable (also when
    // neither has it). Raises ArgumentFailure("name", value) for any other name.
    [[nodiscard]] QString executable(const QString &name) const;
    // The tool's path inside `folder`, whether or not it is there.
    [[nodiscard]] static QString executableIn(const QString &folder, const QString &name);

    // The nine common leading arguments of every yt-dlp command line, as a new list.
    [[nodiscard]] QStringList ytDlpArguments() const;

private:
    QString m_toolsDirectory;
    QString m_userToolsDirectory;
};

} // namespace tessaro
