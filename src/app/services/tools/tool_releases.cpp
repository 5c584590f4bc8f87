/*
 * Builds the list of downloadable tool releases and reads the published hash for one of them out
 * of a checksums file. The two halves meet in ToolRelease: its checksums address says where the
 * hashes are, and its checksumName is the name under which checksumFor finds the right one.
 * Nothing here touches the network. A hash leaves checksumFor as 64 lowercase hex digits or not at
 * all.
 */
#include "services/tools/tool_releases.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

bool isSha256(QByteArrayView text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::optional<QByteArray> sha256(QByteArrayView text) {
    if (!isSha256(text))
        return std::nullopt;
    return text.toByteArray().toLower();
}

// Get-FileHash | Format-List: "Hash : <HEX>" and "Path : <folders>\<name>" lines.
std::optional<QByteArray> listedHash(const QByteArrayList &lines, const QByteArray &name) {
    QByteArray hash;
    QByteArray path;
    for (const QByteArray &line : lines) {
        // Splits at the first colon only, so a drive letter stays in the value: "Path :
        // C:\get\deno.zip" gives the key Path and the value C:\get\deno.zip.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.first(colon).trimmed();
        if (key == "Hash")
            hash = line.mid(colon + 1).trimmed();
        else if (key == "Path")
            path = line.mid(colon + 1).trimmed();
    }
    if (hash.isEmpty())
        return std::nullopt;
    // With no separator in the path both searches give -1, so mid(0) compares the whole path with
    // the name.
    const qsizetype slash = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    return path.mid(slash + 1) == name ? sha256(hash) : std::nullopt;
}

} // namespace

QString officialReleaseBase() {
    return u"https://github.com/"_s;
}

QString releaseBase() {
    QString mirror = qEnvironmentVariable("TESSARO_TOOLS_MIRROR");
    if (mirror.isEmpty())
        return officialReleaseBase();
    // toolReleases appends its paths directly to the base, so the slash has to be there.
    if (!mirror.endsWith(u'/'))
        mirror += u'/';
    return mirror;
}

// Only the base changes for a mirror, which therefore has to keep the same
// owner/project/releases/latest/download layout.
QList<ToolRelease> toolReleases(const QString &base) {
    const QString ytDlp = base + u"yt-dlp/yt-dlp/releases/latest/download/"_s;
    const QString deno = base + u"denoland/deno/releases/latest/download/"_s;
#ifdef Q_OS_WIN
    const QString ytDlpFile = u"yt-dlp.exe"_s;
    const QString denoFile = u"deno-x86_64-pc-windows-msvc.zip"_s;
    const QString denoMember = u"deno.exe"_s;
#else
    const QString ytDlpFile = u"yt-dlp_linux"_s;
    const QString denoFile = u"deno-x86_64-unknown-linux-gnu.zip"_s;
    const QString denoMember = u"deno"_s;
#endif
    QList<ToolRelease> releases{
        {u"yt-dlp"_s,
         QUrl(ytDlp + ytDlpFile),
         QUrl(ytDlp + u"SHA2-256SUMS"_s),
         ytDlpFile,
         {{u"yt-dlp"_s, {}}}},
        {u"Deno"_s,
         QUrl(deno + denoFile),
         QUrl(deno + denoFile + u".sha256sum"_s),
         denoFile,
         {{u"deno"_s, denoMember}}},
    };
#ifdef Q_OS_WIN
    // A GPL build: the clips are encoded with libx264, which the LGPL builds leave out.
    const QString ffmpeg = base + u"BtbN/FFmpeg-Builds/releases/latest/download/"_s;
    const QString ffmpegFile = u"ffmpeg-master-latest-win64-gpl.zip"_s;
    releases.append({u"FFmpeg"_s,
                     QUrl(ffmpeg + ffmpegFile),
                     QUrl(ffmpeg + u"checksums.sha256"_s),
                     ffmpegFile,
                     {{u"ffmpeg"_s, u"bin/ffmpeg.exe"_s}, {u"ffprobe"_s, u"bin/ffprobe.exe"_s}}});
#endif
    return releases;
}

std::optional<QByteArray> checksumFor(const QByteArray &checksumsFile, const QString &name) {
    // A byte-order mark, as Windows editors and shells may write one.
    const QByteArray text =
        checksumsFile.startsWith("\xEF\xBB\xBF") ? checksumsFile.mid(3) : checksumsFile;
    QByteArrayList lines;
    // Trimming drops the carriage return of CRLF files, which would otherwise stay on the name and
    // defeat the comparison below.
    for (const QByteArray &line : text.split('\n')) {
        if (QByteArray trimmed = line.trimmed(); !trimmed.isEmpty())
            lines.append(std::move(trimmed));
    }
    // A lone hash carries no name, so it is accepted without comparing one.
    if (lines.size() == 1 && isSha256(lines.first()))
        return lines.first().toLower();
    const QByteArray wanted = name.toUtf8();
    // sha256sum: the hash, a space, then a space (text mode) or '*' (binary mode) and the name.
    for (const QByteArray &line : lines) {
        // The name starts at 64 + 2 = 66, so a line for yt-dlp.exe is 76 bytes long. The length
        // test comes first to keep both index reads in range. The first line with the name
        // decides: if its hash is malformed the answer is none, and the list form is not tried.
        if (line.size() > 66 && line[64] == ' ' && (line[65] == ' ' || line[65] == '*') &&
            line.mid(66) == wanted)
            return sha256(line.first(64));
    }
    return listedHash(lines, wanted);
}

} // namespace tessaro
