/*
 * Turns the program's arguments into a CommandLine, and holds the help text and the output helpers
 * that go with it. parse() settles help, version and the tool actions first, since these need no
 * URL, and then fills ClipOptions step by step; the first problem it meets ends it with a
 * usageError action and a message. The help table is separate from the parser's options, so a new
 * option has to be entered in both. writeText() sends text to a console or a file, and
 * labelledLines() shapes messages of several lines.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace tessaro {

// Matches case-insensitively and ignores surrounding blanks, so " 1080P " finds the 1080 quality.
// Blank text and unknown text both yield nothing; a caller that must tell them apart has to look
// at the text itself.
std::optional<VideoQuality> qualityFromText(const QString &text) {
    const QString wanted = text.trimmed().toLower();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const VideoQuality quality : allVideoQualities) {
        // What the form shows is also what people type: "720p", "2160p (4K)", "Best available"
        // (in the form's language, and in English as the help says).
        if (wanted == name(quality) || wanted == label(quality).toLower())
            return quality;
        // A quality without a height limit is skipped here and can be matched by its name or label
        // alone.
        const std::optional<int> height = maxHeight(quality);
        if (height && (wanted == QString::number(*height) || wanted == u"%1p"_s.arg(*height)))
            return quality;
    }
    // These two spellings are fixed, so they work whatever language label() returns.
    if (wanted == u"4k"_s)
        return VideoQuality::p2160;
    if (wanted == u"best available"_s)
        return VideoQuality::best;
    return std::nullopt;
}

// Keeps the order in which codes were typed and drops blanks and repeats: "en, de,,en" gives en
// and de. The comparison is case-sensitive, so "en" and "EN" both stay.
QStringList subtitleCodesFromText(const QString &text) {
    QStringList codes;
    for (const QString &piece : text.split(u',')) {
        const QString code = piece.trimmed();
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    return codes;
}

namespace {

// Supplies tr() in the context "CommandLine", the same one the option table and optionLines() name
// as a string. If one changes, the others must follow, or their translations are no longer found.
struct CommandLineTexts {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// An option as --help shows it: its names (never translated) and what it does. A description's
// line breaks are its translator's; each further line is indented to the description column.
struct OptionHelp {
    const char *names;
    const char *description;
};

// Where the options' descriptions begin.
constexpr qsizetype descriptionColumn = 22;

// QT_TRANSLATE_NOOP merely marks the text for the translation tools. The lookup happens in
// optionLines(), so this static table can be built before a translator is installed. The leading
// blanks in the names line up the long options that have no short form.
const OptionHelp optionHelps[]{
    {"  -s, --start TIME",
     QT_TRANSLATE_NOOP("CommandLine", "clip start (blank: the link's own timestamp, else 0)")},
    {"  -e, --end TIME", QT_TRANSLATE_NOOP("CommandLine", "clip end (required)")},
    {"  -q, --quality Q",
     QT_TRANSLATE_NOOP("CommandLine",
                       "best (default), 2160, 1440, 1080, 720, 480 or 360; the form's\n"
                       "spellings such as 720p, 4k or \"Best available\" too")},
    {"  -o, --output DIR",
     QT_TRANSLATE_NOOP("CommandLine", "output folder (default: the folder Tessaro! remembers, "
                                      "else\nits default folder)")},
    {"      --subs CODES",
     QT_TRANSLATE_NOOP("CommandLine",
                       "embed subtitles: comma-separated track codes such as en,de")},
    {"      --auto-subs",
     QT_TRANSLATE_NOOP("CommandLine", "also offer automatic and auto-translated tracks")},
    {"      --list-subs",
     QT_TRANSLATE_NOOP("CommandLine",
                       "print the video's subtitle tracks (label, code, kind) and exit")},
    {"      --info",
     QT_TRANSLATE_NOOP("CommandLine", "print the video's title, its length and its chapters "
                                      "(start, end,\ntitle; one a line) and exit")},
    {"      --chapter NAME",
     QT_TRANSLATE_NOOP("CommandLine", "clip the chapter of that name, or of that number (1 is "
                                      "the first),\ninstead of --start and --end")},
    {"      --cookies-from-browser NAME",
     QT_TRANSLATE_NOOP("CommandLine",
                       "let yt-dlp read YouTube's cookies from this browser (firefox,\nchrome, "
                       "chromium, edge, brave, opera, vivaldi, safari), for\nvideos YouTube "
                       "shows only to a signed-in viewer")},
    {"      --cookies FILE",
     QT_TRANSLATE_NOOP("CommandLine", "the same from a cookies file in the Netscape format")},
    {"      --tools",
     QT_TRANSLATE_NOOP("CommandLine",
                       "print each tool of the tools folder (name, version, path) and exit;\n"
                       "exit status 1 when one is missing or not working. Where the tools\n"
                       "folder beside the program cannot be written, a per-user tools\nfolder "
                       "is looked in first (said on standard error)")},
    {"      --get-tools",
     QT_TRANSLATE_NOOP("CommandLine",
                       "download the missing tools that come as downloads (yt-dlp, Deno;\n"
                       "FFmpeg on Windows) from their official releases, check each\nagainst "
                       "its published SHA-256 and install it; exit status 0 when\nevery tool "
                       "works afterwards")},
    {"      --update-yt-dlp",
     QT_TRANSLATE_NOOP("CommandLine", "update the tools folder's yt-dlp and exit; exit status 0 "
                                      "when it was\nupdated or is already current")},
    {"  -h, --help", QT_TRANSLATE_NOOP("CommandLine", "show this help")},
    {"      --version", QT_TRANSLATE_NOOP("CommandLine", "show the version")},
};

// Lays out one option, ending with a line break. "  -s, --start TIME" has 18 characters and is
// padded to 22, whereas "      --cookies-from-browser NAME" has 33 and gets a line to itself. The
// comparison is strict so that at least one blank separates names and description: "
// --update-yt-dlp", with 21, just fits.
QString optionLines(const OptionHelp &option) {
    const QString names = QString::fromLatin1(option.names);
    const QStringList lines =
        QCoreApplication::translate("CommandLine", option.description).split(u'\n');
    const QString indent(descriptionColumn, u' ');
    // Names too long for their column put the description on the next line.
    QString text = names.size() < descriptionColumn ? names.leftJustified(descriptionColumn)
                                                    : names + u'\n' + indent;
    // split() returns at least one element even for empty text, so first() is valid here.
    text += lines.first() + u'\n';
    for (qsizetype i = 1; i < lines.size(); ++i)
        text += indent + lines[i] + u'\n';
    return text;
}

QString usageLine() {
    //: tessaro-clip, [options] and URL stay as they are: they are what is typed.
    return CommandLineTexts::tr("Usage: tessaro-clip [options] URL");
}

} // namespace

// Joins usage, summary, options and notes, translating at the time of the call. The texts wrap by
// their own line breaks, so a longer wording has to be broken by hand.
QString helpText() {
    QString text = usageLine() + u"\n\n"_s +
                   CommandLineTexts::tr("Cuts a section out of a YouTube video and saves it as an "
                                        ".mkv clip. Prints the saved clip's\nfull path; "
                                        "progress, warnings and errors go to standard error.") +
                   u"\n\n"_s + CommandLineTexts::tr("Options:") + u'\n';
    for (const OptionHelp &option : optionHelps)
        text += optionLines(option);
    //: TIME is the value of --start and --end, named so in the options above.
    text += u'\n' +
            CommandLineTexts::tr("TIME is seconds, mm:ss, hh:mm:ss, a time such as 1h2m3s, or a "
                                 "timestamped link to the\nsame video.") +
            u"\n\n"_s +
            CommandLineTexts::tr("Exit status: 0 saved, 1 refused or failed, 2 usage error, 130 "
                                 "stopped.") +
            u'\n';
    return text;
}

// The short form for a usage error: the usage line and a pointer to --help instead of the whole
// option list.
QString usageHint() {
    return usageLine() + u'\n' +
           CommandLineTexts::tr("Try 'tessaro-clip --help' for more information.") + u'\n';
}

// Returns the pattern with %1 still in it, the kind of form labelledLines() takes and fills.
QString errorForm() {
    //: Begins a line of tessaro-clip's standard error; %1 is the message.
    return CommandLineTexts::tr("error: %1");
}

QString warningForm() {
    //: Begins a line of tessaro-clip's standard error; %1 is the message.
    return CommandLineTexts::tr("warning: %1");
}

namespace {

// --tools, --update-yt-dlp and --get-tools stand alone: no URL, no clip options.
std::optional<CommandLine> parseToolAction(const QCommandLineParser &parser,
                                           const QList<QCommandLineOption> &options) {
    // Paired with `options` by index, so the order must equal that of the list parse() passes:
    // tools, updateYtDlp, getTools. A new tool action needs an entry at the same place in both.
    static const QList<CommandLine::Action> actions{CommandLine::Action::tools,
                                                    CommandLine::Action::updateYtDlp,
                                                    CommandLine::Action::getTools};
    QStringList given;
    CommandLine result;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (parser.isSet(options[i])) {
            given << u"--"_s + options[i].names().first();
            // With several options set the last one stays here for the moment, but the size check
            // below then turns the action into usageError.
            result.action = actions[i];
        }
    }
    // Nothing tells parse() that no tool action was asked for and that it should go on to the clip
    // options.
    if (given.isEmpty())
        return std::nullopt;
    if (given.size() > 1) {
        result.action = CommandLine::Action::usageError;
        //: %1 lists the options given (--tools, --get-tools).
        result.error = CommandLineTexts::tr("Give only one of %1.").arg(given.join(u", "_s));
    } else if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::usageError;
        //: %1 is the argument, %2 the option (--tools).
        result.error = CommandLineTexts::tr("Unexpected argument '%1': %2 takes no URL.")
                           .arg(parser.positionalArguments().first(), given.first());
    }
    // Holds either the chosen action or a usage error; parse() returns both as they are.
    return result;
}

} // namespace

// Expects the program's name as the first argument, because QCommandLineParser skips that entry.
// The order of the checks decides which message wins: with both a missing URL and a bad quality,
// the URL is reported.
CommandLine CommandLine::parse(const QStringList &arguments) {
    QCommandLineParser parser;
    // Lets a value follow its short option directly: -q720 is read as -q with the value 720, not
    // as a long option named q720.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption start(QStringList{u"s"_s, u"start"_s}, {}, u"TIME"_s);
    const QCommandLineOption end(QStringList{u"e"_s, u"end"_s}, {}, u"TIME"_s);
    const QCommandLineOption quality(QStringList{u"q"_s, u"quality"_s}, {}, u"Q"_s);
    const QCommandLineOption output(QStringList{u"o"_s, u"output"_s}, {}, u"DIR"_s);
    // The descriptions stay empty because helpText() is built from optionHelps, not from the
    // parser.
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
    // Changes the shared result and returns a copy of it. Options filled in before the error stay
    // in that copy, so the action has to be looked at before the options are used.
    const auto usageError = [&result](QString error) {
        result.action = Action::usageError;
        result.error = std::move(error);
        return result;
    };
    // parse() reports a failure to the caller, where process() would print a message and exit the
    // program. An unknown option therefore fails here, even next to --help.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Checked before the URL, so that --help works alone; given with --version, help wins.
    if (parser.isSet(help)) {
        result.action = Action::help;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::version;
        return result;
    }
    // Has to come before the URL check, since a tool action is valid exactly when there is no URL.
    // Clip options given beside it pass without a message and are not carried over.
    if (const std::optional<CommandLine> toolAction =
            parseToolAction(parser, {tools, updateYtDlp, getTools}))
        return *toolAction;

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(CommandLineTexts::tr("Missing the video URL."));
    if (positional.size() > 1)
        return usageError(CommandLineTexts::tr("Unexpected argument '%1': give one video URL.")
                              .arg(positional.at(1)));

    // Even one of the two times conflicts with a chapter, as the chapter supplies both ends of the
    // range.
    if (parser.isSet(chapter) && (parser.isSet(start) || parser.isSet(end)))
        return usageError(
            CommandLineTexts::tr("Give either --chapter or --start and --end, not both."));

    ClipOptions &options = result.options;
    options.url = positional.first();
    // Set only when given, so that an omitted chapter leaves the option's default in place.
    if (parser.isSet(chapter))
        options.chapter = parser.value(chapter);
    options.showInfo = parser.isSet(info);
    // Times stay as typed and are not checked here: an omitted one is an empty string, and a
    // missing --end causes no usage error at this point.
    options.start = parser.value(start);
    options.end = parser.value(end);
    // An omitted --quality keeps the default of ClipOptions, but an empty value is refused:
    // qualityFromText() yields nothing for it, just as for an unknown word.
    if (parser.isSet(quality)) {
        const std::optional<VideoQuality> chosen = qualityFromText(parser.value(quality));
        if (!chosen) {
            //: %1 is what was given; the values after "use" are what may be typed.
            return usageError(CommandLineTexts::tr("Unknown quality '%1': use best, 2160, 1440, "
                                                   "1080, 720, 480 or 360.")
                                  .arg(parser.value(quality)));
        }
        options.quality = *chosen;
    }
    if (parser.isSet(output))
        options.outputDirectory = parser.value(output);
    if (parser.isSet(subs)) {
        options.includeSubtitles = true;
        // Repeated options add up: --subs en --subs de,en is joined to "en,de,en" and becomes en
        // and de. A value without any code still switches subtitles on, with an empty list.
        options.subtitleCodes = subtitleCodesFromText(parser.values(subs).join(u','));
    }
    options.includeAutoGeneratedSubtitles = parser.isSet(autoSubs);
    options.listSubtitles = parser.isSet(listSubs);
    // Both would set options.cookies, and the later assignment would silently win.
    if (parser.isSet(cookiesFromBrowser) && parser.isSet(cookiesFile))
        return usageError(
            CommandLineTexts::tr("Give only one of --cookies-from-browser, --cookies."));
    if (parser.isSet(cookiesFromBrowser)) {
        // Normalised, so that " Firefox" and "firefox" name the same browser. Whether the name is
        // a known one is not checked here; only a blank one is refused.
        const QString browser = parser.value(cookiesFromBrowser).trimmed().toLower();
        if (browser.isEmpty())
            return usageError(
                CommandLineTexts::tr("Missing the browser of --cookies-from-browser."));
        options.cookies = CookieSource::fromBrowser(browser);
    }
    if (parser.isSet(cookiesFile)) {
        const QString file = parser.value(cookiesFile);
        // yt-dlp would take a missing file for an empty one and fail later with YouTube's refusal.
        if (!QFileInfo(file).isFile())
            return usageError(
                CommandLineTexts::tr("The cookies file '%1' does not exist.").arg(file));
        // Made absolute while the current folder is still the one the user typed the path in, so a
        // later change of folder does not matter.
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
    // Goes from the C stream to its file descriptor and on to the Windows handle, which the
    // console functions need.
    const auto console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a handle that is no console, which makes it the test for a
    // redirected stream. `written` is left untouched in that case.
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode))
        return false;
    // What the stream still holds goes first.
    written = std::fflush(stream) == 0;
    // wchar_t has 16 bits on Windows, so QString's UTF-16 data can be passed on without
    // conversion.
    const auto *data = reinterpret_cast<const wchar_t *>(text.utf16());
    qsizetype left = text.size();
    while (written && left > 0) {
        DWORD done = 0;
        // Long text goes out in pieces of at most 16384 units: 40000 units take 16384, 16384 and
        // 7232.
        const DWORD chunk = DWORD(left > 16384 ? 16384 : left);
        // A call that succeeds but writes nothing counts as a failure; otherwise `left` would
        // never shrink and the loop would not end.
        written = ::WriteConsoleW(console, data, chunk, &done, nullptr) && done > 0;
        // Advances by what was really written, not by the chunk, so a partial write resumes at the
        // right place.
        data += done;
        left -= done;
    }
    // True says that the stream was a console and has been dealt with, even if writing failed;
    // `written` carries the success.
    return true;
}

} // namespace
#endif

// Yields whether the whole text got out, so a caller can report a listing that was cut short. It
// flushes on both routes, which keeps the order right when console output and ordinary stream
// output alternate.
bool writeText(FILE *stream, const QString &text) {
#ifdef Q_OS_WIN
    // When the stream is a console the answer is final: a failed write is not tried again as
    // bytes, which could show part of the text twice.
    if (bool written = false; writeToConsole(stream, text, written))
        return written;
#endif
    // The size is compared in bytes below, not in characters, since one character may take several
    // bytes in the local encoding.
    const QByteArray bytes = text.toLocal8Bit();
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Both: a short write, and a failure that only the flush reveals (a full disk).
    const bool flushed = std::fflush(stream) == 0;
    return written == size_t(bytes.size()) && flushed;
}

// Puts the first line into the form's %1 and ends every line with a line break. With "error: %1",
// the text "a\nb\n\n" becomes "error: a" and, below it, "  b".
QString labelledLines(const QString &form, const QString &text) {
    QStringList lines = text.split(u'\n');
    // Drops blank lines at the end, such as those a tool's output closes with, but keeps at least
    // one line, so that takeFirst() below has something to take even for empty text.
    while (lines.size() > 1 && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // takeFirst() also removes the line from the list, so the loop below handles just the
    // remaining ones.
    QString result = form.arg(lines.takeFirst()) + u'\n';
    // Further lines (a tool's own output) sit indented under the first, so that every line of
    // standard error shows what it belongs to.
    for (const QString &line : std::as_const(lines))
        result += u"  "_s + line + u'\n';
    return result;
}

} // namespace tessaro
