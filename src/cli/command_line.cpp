#include "command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace tessaro {

std::optional<VideoQuality> qualityFromText(const QString &text) {
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const VideoQuality quality : allVideoQualities) {
        // What the form shows is also what people type: "720p", "2160p (4K)", "Best available".
        if (wanted == name(quality) || wanted == label(quality).toLower())
            return quality;
        const std::optional<int> height = maxHeight(quality);
        if (height && (wanted == QString::number(*height) || wanted == u"%1p"_s.arg(*height)))
            return quality;
    }
    if (wanted == u"4k"_s)
        return VideoQuality::p2160;
    return std::nullopt;
}

QStringList subtitleCodesFromText(const QString &text) {
    QStringList codes;
    for (const QString &piece : text.split(u',')) {
        const QString code = piece.trimmed();
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    return codes;
}

QString helpText() {
    return uR"(Usage: tessaro-clip [options] URL

Cuts a section out of a YouTube video and saves it as an .mkv clip. Prints the saved clip's
full path; progress, warnings and errors go to standard error.

Options:
  -s, --start TIME    clip start (blank: the link's own timestamp, else 0)
  -e, --end TIME      clip end (required)
  -q, --quality Q     best (default), 2160, 1440, 1080, 720, 480 or 360; the form's
                      spellings such as 720p, 4k or "Best available" too
  -o, --output DIR    output folder (default: the folder Tessaro! remembers, else
                      its default folder)
      --subs CODES    embed subtitles: comma-separated track codes such as en,de
      --auto-subs     also offer automatic and auto-translated tracks
      --list-subs     print the video's subtitle tracks (label, code, kind) and exit
      --info          print the video's title, its length and its chapters (start, end,
                      title; one a line) and exit
      --chapter NAME  clip the chapter of that name, or of that number (1 is the first),
                      instead of --start and --end
      --cookies-from-browser NAME
                      let yt-dlp read YouTube's cookies from this browser (firefox,
                      chrome, chromium, edge, brave, opera, vivaldi, safari), for
                      videos YouTube shows only to a signed-in viewer
      --cookies FILE  the same from a cookies file in the Netscape format
      --tools         print each tool of the tools folder (name, version, path) and exit;
                      exit status 1 when one is missing or not working. Where the tools
                      folder beside the program cannot be written, a per-user tools
                      folder is looked in first (said on standard error)
      --get-tools     download the missing tools that come as downloads (yt-dlp, Deno;
                      FFmpeg on Windows) from their official releases, check each
                      against its published SHA-256 and install it; exit status 0 when
                      every tool works afterwards
      --update-yt-dlp update the tools folder's yt-dlp and exit; exit status 0 when it was
                      updated or is already current
  -h, --help          show this help
      --version       show the version

TIME is seconds, mm:ss, hh:mm:ss, a time such as 1h2m3s, or a timestamped link to the
same video.

Exit status: 0 saved, 1 refused or failed, 2 usage error, 130 stopped.
)"_s;
}

QString usageHint() {
    return u"Usage: tessaro-clip [options] URL\nTry 'tessaro-clip --help' for more information.\n"_s;
}

namespace {

// --tools, --update-yt-dlp and --get-tools stand alone: no URL, no clip options.
std::optional<CommandLine> parseToolAction(const QCommandLineParser &parser,
                                           const QList<QCommandLineOption> &options) {
    static const QList<CommandLine::Action> actions{CommandLine::Action::tools,
                                                    CommandLine::Action::updateYtDlp,
                                                    CommandLine::Action::getTools};
    QStringList given;
    CommandLine result;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (parser.isSet(options[i])) {
            given << u"--"_s + options[i].names().first();
            result.action = actions[i];
        }
    }
    if (given.isEmpty())
        return std::nullopt;
    if (given.size() > 1) {
        result.action = CommandLine::Action::usageError;
        result.error = u"Give only one of %1."_s.arg(given.join(u", "_s));
    } else if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::usageError;
        result.error = u"Unexpected argument '%1': %2 takes no URL."_s.arg(
            parser.positionalArguments().first(), given.first());
    }
    return result;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption start(QStringList{u"s"_s, u"start"_s}, {}, u"TIME"_s);
    const QCommandLineOption end(QStringList{u"e"_s, u"end"_s}, {}, u"TIME"_s);
    const QCommandLineOption quality(QStringList{u"q"_s, u"quality"_s}, {}, u"Q"_s);
    const QCommandLineOption output(QStringList{u"o"_s, u"output"_s}, {}, u"DIR"_s);
    const QCommandLineOption subs(u"subs"_s, {}, u"CODES"_s);
    const QCommandLineOption autoSubs(u"auto-subs"_s);
    const QCommandLineOption listSubs(u"list-subs"_s);
    const QCommandLineOption info(u"info"_s);
    const QCommandLineOption chapter(u"chapter"_s, {}, u"NAME"_s);
    const QCommandLineOption cookiesFromBrowser(u"cookies-from-browser"_s, {}, u"NAME"_s);
    const QCommandLineOption cookiesFile(u"cookies"_s, {}, u"FILE"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(u"version"_s);
    parser.addOptions({start, end, quality, output, subs, autoSubs, listSubs, info, chapter,
                       cookiesFromBrowser, cookiesFile, help, version});
    const QCommandLineOption tools(u"tools"_s);
    const QCommandLineOption updateYtDlp(u"update-yt-dlp"_s);
    const QCommandLineOption getTools(u"get-tools"_s);
    parser.addOptions({tools, updateYtDlp, getTools});

    CommandLine result;
    const auto usageError = [&result](QString error) {
        result.action = Action::usageError;
        result.error = std::move(error);
        return result;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        result.action = Action::help;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::version;
        return result;
    }
    if (const std::optional<CommandLine> toolAction =
            parseToolAction(parser, {tools, updateYtDlp, getTools}))
        return *toolAction;

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(u"Missing the video URL."_s);
    if (positional.size() > 1)
        return usageError(u"Unexpected argument '%1': give one video URL."_s.arg(positional.at(1)));

    if (parser.isSet(chapter) && (parser.isSet(start) || parser.isSet(end)))
        return usageError(u"Give either --chapter or --start and --end, not both."_s);

    ClipOptions &options = result.options;
    options.url = positional.first();
    if (parser.isSet(chapter))
        options.chapter = parser.value(chapter);
    options.showInfo = parser.isSet(info);
    options.start = parser.value(start);
    options.end = parser.value(end);
    if (parser.isSet(quality)) {
        const std::optional<VideoQuality> chosen = qualityFromText(parser.value(quality));
        if (!chosen) {
            return usageError(
                u"Unknown quality '%1': use best, 2160, 1440, 1080, 720, 480 or 360."_s.arg(
                    parser.value(quality)));
        }
        options.quality = *chosen;
    }
    if (parser.isSet(output))
        options.outputDirectory = parser.value(output);
    if (parser.isSet(subs)) {
        options.includeSubtitles = true;
        options.subtitleCodes = subtitleCodesFromText(parser.values(subs).join(u','));
    }
    options.includeAutoGeneratedSubtitles = parser.isSet(autoSubs);
    options.listSubtitles = parser.isSet(listSubs);
    if (parser.isSet(cookiesFromBrowser) && parser.isSet(cookiesFile))
        return usageError(u"Give only one of --cookies-from-browser, --cookies."_s);
    if (parser.isSet(cookiesFromBrowser)) {
        const QString browser = parser.value(cookiesFromBrowser).trimmed().toLower();
        if (browser.isEmpty())
            return usageError(u"Missing the browser of --cookies-from-browser."_s);
        options.cookies = CookieSource::fromBrowser(browser);
    }
    if (parser.isSet(cookiesFile)) {
        const QString file = parser.value(cookiesFile);
        // yt-dlp would take a missing file for an empty one and fail later with YouTube's refusal.
        if (!QFileInfo(file).isFile())
            return usageError(u"The cookies file '%1' does not exist."_s.arg(file));
        options.cookies = CookieSource::fromFile(QFileInfo(file).absoluteFilePath());
    }
    return result;
}

#ifdef Q_OS_WIN
namespace {

// A console reads bytes in its own code page (the OEM one), not in the ANSI one of toLocal8Bit,
// where the ANSI "…" is "à"; UTF-16 it shows as it is. False when `stream` is not a console (a
// pipe, a file), which gets the ANSI bytes.
bool writeToConsole(FILE *stream, const QString &text, bool &written) {
    const auto console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode))
        return false;
    // What the stream still holds goes first.
    written = std::fflush(stream) == 0;
    const auto *data = reinterpret_cast<const wchar_t *>(text.utf16());
    qsizetype left = text.size();
    while (written && left > 0) {
        DWORD done = 0;
        const DWORD chunk = DWORD(left > 16384 ? 16384 : left);
        written = ::WriteConsoleW(console, data, chunk, &done, nullptr) && done > 0;
        data += done;
        left -= done;
    }
    return true;
}

} // namespace
#endif

bool writeText(FILE *stream, const QString &text) {
#ifdef Q_OS_WIN
    if (bool written = false; writeToConsole(stream, text, written))
        return written;
#endif
    const QByteArray bytes = text.toLocal8Bit();
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Both: a short write, and a failure that only the flush reveals (a full disk).
    const bool flushed = std::fflush(stream) == 0;
    return written == size_t(bytes.size()) && flushed;
}

QString labelledLines(const QString &label, const QString &text) {
    QStringList lines = text.split(u'\n');
    while (lines.size() > 1 && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QString result = label + lines.takeFirst() + u'\n';
    // Further lines (a tool's own output) sit indented under the first, so that every line of
    // standard error shows what it belongs to.
    for (const QString &line : std::as_const(lines))
        result += u"  "_s + line + u'\n';
    return result;
}

} // namespace tessaro
