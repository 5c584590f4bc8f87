// Where the tools folder's programs come from: one entry per release file, with the file of
// published checksums that vouches for it and the programs it holds. A mirror named by
// TESSARO_TOOLS_MIRROR stands in for the official server, for places that cannot reach it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tessaro {

struct ToolRelease {
    // What progress and messages name: "yt-dlp", "Deno", "FFmpeg".
    QString label;
    QUrl file;
    // A file of "<sha256 hex>  <name>" lines, or one holding only the hash.
    QUrl checksums;
    // The release file's name as the checksums file lists it.
    QString checksumName;
    struct Member {
        // "yt-dlp", "deno", "ffmpeg" or "ffprobe": the tools folder's name for it.
        QString tool;
        // The end of the program's path inside the zip; empty when the file itself is the tool.
        QString inArchive;
    };
    QList<Member> members;
};

[[nodiscard]] QString officialReleaseBase();
// TESSARO_TOOLS_MIRROR (always ending in "/") when set, else officialReleaseBase().
[[nodiscard]] QString releaseBase();
// The releases for this platform, under `base`. On Linux, ffmpeg and ffprobe come from the
// distribution's package, so only yt-dlp and Deno are listed there.
[[nodiscard]] QList<ToolRelease> toolReleases(const QString &base = releaseBase());

// The lowercase hex SHA-256 that `checksumsFile` gives for `name`: a sha256sum line
// ("hash  name", or "hash *name" in binary mode), a file holding only the hash, or the list form
// of PowerShell's Get-FileHash (Deno's Windows checksums), whose Path ends in the name. None when
// the name is not listed or its hash is not 64 hex digits.
[[nodiscard]] std::optional<QByteArray> checksumFor(const QByteArray &checksumsFile,
                                                    const QString &name);

} // namespace tessaro
