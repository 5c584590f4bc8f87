#include "services/tools/tool_version.h"

#include <QCoreApplication>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ToolVersionTexts {
    Q_DECLARE_TR_FUNCTIONS(ToolVersion)
};

} // namespace

QString versionOption(const QString &tool) {
    return tool == u"ffmpeg"_s || tool == u"ffprobe"_s ? u"-version"_s : u"--version"_s;
}

namespace {

QString firstLine(const QString &text) {
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return {};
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
    static const QRegularExpression date(u"^(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2})(?:\\.\\d+)?$"_s);
    const QRegularExpressionMatch match = date.match(version.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate release(match.captured(1).toInt(), match.captured(2).toInt(),
                        match.captured(3).toInt());
    if (!release.isValid())
        return std::nullopt;
    return release;
}

void applyYtDlpAge(ToolStatus &status, const QDate &today) {
    status.releaseDate.reset();
    status.ageDays.reset();
    if (!status.isAvailable() || status.name != u"yt-dlp"_s)
        return;
    status.releaseDate = ytDlpReleaseDate(status.version);
    if (status.releaseDate && today.isValid())
        status.ageDays = int(std::max<qint64>(0, status.releaseDate->daysTo(today)));
}

QString toolStateText(const ToolStatus &status) {
    switch (status.state) {
    case ToolStatus::State::available:
        if (status.ageDays)
            //: %1 is yt-dlp's version; %n how many days ago it was released.
            return ToolVersionTexts::tr("%1, %n days old", nullptr, *status.ageDays)
                .arg(status.version);
        return status.version;
    case ToolStatus::State::missing:
        //: A tool's state in the list of tools.
        return ToolVersionTexts::tr("missing");
    case ToolStatus::State::broken:
        //: A tool's state in the list of tools; %1 is what is wrong ("exited with code 1").
        return ToolVersionTexts::tr("not working: %1").arg(status.problem);
    }
    return {};
}

std::optional<QString> oldYtDlpHint(const ToolStatus &status) {
    if (status.name != u"yt-dlp"_s || !status.isOld())
        return std::nullopt;
    //: %n is yt-dlp's age in days, %1 its version. "Update yt-dlp" and "About Tessaro!" name a
    //: button and a menu entry of the program; tessaro-clip --update-yt-dlp is a command.
    return ToolVersionTexts::tr("The yt-dlp in the tools folder is %n days old (version %1), and "
                                "the video service often stops working with old releases. Update "
                                "it with \"Update yt-dlp\" under \"About Tessaro!\" in the "
                                "settings menu, or run tessaro-clip --update-yt-dlp.",
                                nullptr, *status.ageDays)
        .arg(status.version);
}

} // namespace tessaro
