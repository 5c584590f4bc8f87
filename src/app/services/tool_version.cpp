/*
 * Turns what the external tools print about themselves into a version, and a version into words
 * for the user. versionOption gives the argument that makes a tool print its version, and
 * versionFromOutput picks the version out of the reply. A yt-dlp version is a date, so
 * applyYtDlpAge derives a release date and an age from it and stores both in the status.
 * toolStateText and oldYtDlpHint only read that status, so the age has to be applied again
 * whenever the version or the day changes.
 */
#include "services/tool_version.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tessaro {

QString versionOption(const QString &tool) {
    return tool == u"ffmpeg"_s || tool == u"ffprobe"_s ? u"-version"_s : u"--version"_s;
}

namespace {

QString firstLine(const QString &text) {
    // Splitting at the line feed leaves the carriage return of Windows line ends, which trimmed()
    // then removes.
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return {};
}

QString days(int count) {
    return count == 1 ? u"1 day"_s : u"%1 days"_s.arg(count);
}

} // namespace

std::optional<QString> versionFromOutput(const QString &name, const QString &output) {
    const QString line = firstLine(output);
    if (line.isEmpty())
        return std::nullopt;
    if (name == u"yt-dlp"_s) {
        // One word: anything longer is not a version (an error text, say).
        if (line.contains(QRegularExpression(u"\\s"_s)))
            return std::nullopt;
        return line;
    }
    static const QRegularExpression ffmpeg(u"^(?:ffmpeg|ffprobe) version (\\S+)"_s);
    static const QRegularExpression deno(u"^deno (\\S+)"_s);
    const QRegularExpression &pattern = name == u"deno"_s ? deno : ffmpeg;
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<QDate> ytDlpReleaseDate(const QString &version) {
    // The optional fourth number is accepted but dropped: "2024.3.9.1200" gives 9 March 2024.
    static const QRegularExpression date(u"^(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2})(?:\\.\\d+)?$"_s);
    const QRegularExpressionMatch match = date.match(version.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate release(match.captured(1).toInt(), match.captured(2).toInt(),
                        match.captured(3).toInt());
    // The pattern checks digits only, so 2024.13.40 gets this far and is turned down here.
    if (!release.isValid())
        return std::nullopt;
    return release;
}

void applyYtDlpAge(ToolStatus &status, const QDate &today) {
    // Cleared before the early return, so a tool that is no longer available keeps no age from an
    // earlier call.
    status.releaseDate.reset();
    status.ageDays.reset();
    if (!status.isAvailable() || status.name != u"yt-dlp"_s)
        return;
    status.releaseDate = ytDlpReleaseDate(status.version);
    // A release dated after today, as with a slow clock, counts as 0 days old. Without a valid
    // today the release date stays and the age is left empty.
    if (status.releaseDate && today.isValid())
        status.ageDays = int(std::max<qint64>(0, status.releaseDate->daysTo(today)));
}

QString toolStateText(const ToolStatus &status) {
    switch (status.state) {
    case ToolStatus::State::available:
        if (status.ageDays)
            return u"%1, %2 old"_s.arg(status.version, days(*status.ageDays));
        return status.version;
    case ToolStatus::State::missing:
        return u"missing"_s;
    case ToolStatus::State::broken:
        return u"not working: "_s + status.problem;
    }
    return {};
}

std::optional<QString> oldYtDlpHint(const ToolStatus &status) {
    // The text below dereferences ageDays, so isOld() may hold only when an age is set.
    if (status.name != u"yt-dlp"_s || !status.isOld())
        return std::nullopt;
    return u"The yt-dlp in the tools folder is %1 old (version %2), and the video service often "
           u"stops working with old releases. Update it with \"Update yt-dlp\" under "
           u"\"About Tessaro!\" in the settings menu, or run tessaro-clip --update-yt-dlp."_s.arg(
               days(*status.ageDays), status.version);
}

} // namespace tessaro
