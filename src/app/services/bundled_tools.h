// Where the external tools live (a `tools` folder beside the executable) and the options every
// yt-dlp call starts with.
#pragma once

#include <QString>
#include <QStringList>

namespace tessaro {

class BundledTools {
public:
    // The canonical folder of the running executable joined with "tools".
    BundledTools();
    explicit BundledTools(QString toolsDirectory);

    [[nodiscard]] const QString &toolsDirectory() const { return m_toolsDirectory; }

    // Full path of "yt-dlp", "ffmpeg", "ffprobe" or "deno" (name + ".exe" on every platform).
    // Raises ArgumentFailure("name", value) for any other name.
    [[nodiscard]] QString executable(const QString &name) const;

    // The nine common leading arguments of every yt-dlp command line, as a new list.
    [[nodiscard]] QStringList ytDlpArguments() const;

private:
    QString m_toolsDirectory;
};

} // namespace tessaro
