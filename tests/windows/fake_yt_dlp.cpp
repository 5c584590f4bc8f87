// The fake yt-dlp of the Windows tests: a Windows program, built with mingw-w64 as yt-dlp.exe, that
// keeps the contract of tests/support/fake-yt-dlp.py (tests/support/README.md says what each call
// does and what this one does differently). It logs each call beside itself, then does what
// yt-dlp.scenario.json beside it says. Arguments arrive as UTF-16 and every path goes through the
// wide-character API, so non-ASCII folders work; the logs and the scenario are UTF-8.
//
// Where it imitates yt-dlp on Windows, it does so as the real program does there: a
// --print-to-file line ends with "\r\n" (Python's os.linesep), yt-dlp says "[info] Writing ..."
// on standard output first, and standard output is in text mode, so "\n" goes out as "\r\n".
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// --- Text ---------------------------------------------------------------------------------------

std::string utf8(const std::wstring &text) {
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::wstring wide(const std::string &text) {
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

std::string trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void writeOut(FILE *stream, const std::string &text) {
    fwrite(text.data(), 1, text.size(), stream);
    fflush(stream);
}

[[noreturn]] void fail(int exitCode, const std::string &message) {
    writeOut(stderr, "fake yt-dlp: " + message + "\n");
    ExitProcess(UINT(exitCode));
}

// --- JSON: objects, arrays, strings (escapes and \uXXXX as UTF-8), numbers, true/false/null ---

struct Json {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members; // in the file's order

    const Json *find(const std::string &name) const {
        if (kind != Kind::object)
            return nullptr;
        for (const auto &member : members) {
            if (member.first == name)
                return &member.second;
        }
        return nullptr;
    }
    bool has(const std::string &name) const { return find(name) != nullptr; }
    std::string text(const std::string &name, const std::string &fallback = {}) const {
        const Json *value = find(name);
        return value && value->kind == Kind::string ? value->string : fallback;
    }
    double num(const std::string &name, double fallback = 0) const {
        const Json *value = find(name);
        return value && value->kind == Kind::number ? value->number : fallback;
    }
    bool flag(const std::string &name) const {
        const Json *value = find(name);
        return value && value->kind == Kind::boolean && value->boolean;
    }
};

class JsonReader {
public:
    explicit JsonReader(const std::string &text) : m_text(text) {}

    Json document() {
        Json value = parseValue();
        skipSpace();
        if (m_pos != m_text.size())
            error("text after the value");
        return value;
    }

private:
    const std::string &m_text;
    size_t m_pos = 0;

    [[noreturn]] void error(const std::string &what) const {
        throw std::runtime_error(what + " at offset " + std::to_string(m_pos));
    }

    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\n'))
            ++m_pos;
    }

    bool consume(const char *word) {
        const size_t length = strlen(word);
        if (m_text.compare(m_pos, length, word) != 0)
            return false;
        m_pos += length;
        return true;
    }

    Json parseValue() {
        skipSpace();
        if (m_pos >= m_text.size())
            error("unexpected end");
        Json value;
        const char c = m_text[m_pos];
        if (c == '{') {
            value.kind = Json::Kind::object;
            ++m_pos;
            skipSpace();
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return value;
            }
            for (;;) {
                skipSpace();
                if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                    error("expected a member name");
                std::string name = parseString();
                skipSpace();
                if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                    error("expected ':'");
                ++m_pos;
                value.members.emplace_back(std::move(name), parseValue());
                skipSpace();
                if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                    ++m_pos;
                    continue;
                }
                if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                    ++m_pos;
                    return value;
                }
                error("expected ',' or '}'");
            }
        }
        if (c == '[') {
            value.kind = Json::Kind::array;
            ++m_pos;
            skipSpace();
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return value;
            }
            for (;;) {
                value.items.push_back(parseValue());
                skipSpace();
                if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                    ++m_pos;
                    continue;
                }
                if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                    ++m_pos;
                    return value;
                }
                error("expected ',' or ']'");
            }
        }
        if (c == '"') {
            value.kind = Json::Kind::string;
            value.string = parseString();
            return value;
        }
        if (consume("true")) {
            value.kind = Json::Kind::boolean;
            value.boolean = true;
            return value;
        }
        if (consume("false")) {
            value.kind = Json::Kind::boolean;
            return value;
        }
        if (consume("null"))
            return value;
        const char *start = m_text.c_str() + m_pos;
        char *end = nullptr;
        value.number = strtod(start, &end);
        if (end == start)
            error("unexpected character");
        value.kind = Json::Kind::number;
        m_pos += size_t(end - start);
        return value;
    }

    unsigned hex4() {
        if (m_pos + 4 > m_text.size())
            error("short \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_pos++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= unsigned(h - 'A' + 10);
            else
                error("bad \\u escape");
        }
        return code;
    }

    static void appendUtf8(std::string &out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    std::string parseString() {
        ++m_pos; // the opening quote
        std::string out;
        for (;;) {
            if (m_pos >= m_text.size())
                error("unterminated string");
            const char c = m_text[m_pos++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                error("unterminated escape");
            const char e = m_text[m_pos++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = hex4();
                // A surrogate pair is one character.
                if (code >= 0xD800 && code < 0xDC00 && m_text.compare(m_pos, 2, "\\u") == 0) {
                    m_pos += 2;
                    const unsigned low = hex4();
                    if (low >= 0xDC00 && low < 0xE000)
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    else
                        error("bad surrogate pair");
                }
                appendUtf8(out, code);
                break;
            }
            default: error("bad escape");
            }
        }
    }
};

// As Python's json.dumps(..., ensure_ascii=False) writes a list of strings: ", " between items.
std::string jsonArray(const std::vector<std::string> &values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        out += '"';
        for (const unsigned char c : values[i]) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
            }
        }
        out += '"';
    }
    return out + "]";
}

// --- Files --------------------------------------------------------------------------------------

std::wstring toolsFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring beside(const std::wstring &name) {
    return toolsFolder() + L"\\" + name;
}

bool exists(const std::wstring &path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool readFile(const std::wstring &path, std::string &content) {
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, n);
    fclose(file);
    return true;
}

void writeFile(const std::wstring &path, const std::string &content, const wchar_t *mode = L"wb") {
    FILE *file = _wfopen(path.c_str(), mode);
    if (!file)
        fail(98, "cannot write " + utf8(path));
    const bool written = fwrite(content.data(), 1, content.size(), file) == content.size();
    if (fclose(file) != 0 || !written)
        fail(98, "cannot write " + utf8(path));
}

std::wstring folderOf(const std::wstring &path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

void makeFolders(const std::wstring &folder) {
    if (folder.empty() || exists(folder))
        return;
    // A drive's root ("Z:") or the start of a UNC name needs no making.
    if (folder.size() <= 2 || folder.back() == L':')
        return;
    makeFolders(folderOf(folder));
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        fail(98, "cannot make the folder " + utf8(folder));
}

bool isAbsolute(const std::wstring &path) {
    return (path.size() >= 2 && path[1] == L':') || (!path.empty() && (path[0] == L'\\' ||
                                                                        path[0] == L'/'));
}

// --- Arguments ----------------------------------------------------------------------------------

// The options before "--"; what follows is the watch address.
std::vector<std::string> optionsOf(const std::vector<std::string> &argv) {
    std::vector<std::string> options;
    for (const std::string &arg : argv) {
        if (arg == "--")
            break;
        options.push_back(arg);
    }
    return options;
}

bool hasOption(const std::vector<std::string> &options, const char *name) {
    for (const std::string &option : options) {
        if (option == name)
            return true;
    }
    return false;
}

// The options yt-dlp knows that the program and the tests use, with how many values each takes.
// yt-dlp refuses any other before it does anything (usage and "no such option", exit code 2),
// also beside --version: the tools check counts on that.
const std::map<std::string, int> knownOptions = {
    {"--version", 0}, {"--update-to", 1}, {"-U", 0}, {"--update", 0}, {"--no-update", 0},
    {"--ignore-config", 0}, {"--no-plugin-dirs", 0}, {"--no-remote-components", 0},
    {"--ffmpeg-location", 1}, {"--no-js-runtimes", 0}, {"--js-runtimes", 1},
    {"--no-playlist", 0}, {"--no-overwrites", 0}, {"--fixup", 1}, {"--socket-timeout", 1},
    {"--retries", 1}, {"--fragment-retries", 1}, {"--match-filter", 1}, {"--match-filters", 1},
    {"--newline", 0}, {"--progress", 0}, {"--progress-template", 1}, {"-f", 1}, {"--format", 1},
    {"-S", 1}, {"--format-sort", 1}, {"-o", 1}, {"--output", 1}, {"--print-to-file", 2},
    {"-O", 1}, {"--print", 1}, {"-g", 0}, {"--get-url", 0}, {"-j", 0}, {"--dump-json", 0},
    {"-J", 0}, {"--dump-single-json", 0}, {"-s", 0}, {"--simulate", 0},
    {"--skip-download", 0}, {"--write-info-json", 0}, {"--write-subs", 0},
    {"--write-auto-subs", 0}, {"--no-write-subs", 0}, {"--no-write-auto-subs", 0},
    {"--sub-langs", 1}, {"--sub-format", 1}, {"--sleep-subtitles", 1}, {"--sleep-requests", 1},
    {"--cookies", 1}, {"--cookies-from-browser", 1}, {"--no-cookies", 0},
    {"--no-cookies-from-browser", 0}, {"-q", 0}, {"--quiet", 0}, {"--no-warnings", 0},
    {"-v", 0}, {"--verbose", 0},
};

void refuseUnknownOptions(const std::vector<std::string> &options) {
    for (size_t i = 0; i < options.size();) {
        const std::string &arg = options[i];
        if (arg.size() < 2 || arg[0] != '-') {
            ++i;
            continue;
        }
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const auto known = knownOptions.find(name);
        if (known == knownOptions.end()) {
            writeOut(stderr, "Usage: yt-dlp [OPTIONS] URL [URL...]\n\nyt-dlp: error: no such "
                             "option: " + name + "\n");
            ExitProcess(2);
        }
        i += 1 + (equals == std::string::npos ? size_t(known->second) : 0);
    }
}

std::string kindOf(const std::vector<std::string> &options) {
    if (hasOption(options, "-g") || hasOption(options, "--get-url"))
        return "url";
    if (hasOption(options, "--skip-download") && hasOption(options, "--write-info-json"))
        return "metadata";
    if (hasOption(options, "--write-subs"))
        return "subtitles-manual";
    if (hasOption(options, "--write-auto-subs"))
        return "subtitles-automatic";
    return "download";
}

const std::string *optionValue(const std::vector<std::string> &options, const char *a,
                               const char *b) {
    for (size_t i = 0; i + 1 < options.size(); ++i) {
        if (options[i] == a || options[i] == b)
            return &options[i + 1];
    }
    return nullptr;
}

// --- Output templates ---------------------------------------------------------------------------

std::string valueText(const Json &value) {
    if (value.kind == Json::Kind::string)
        return value.string;
    if (value.kind == Json::Kind::number) {
        char text[64];
        if (value.number == double((long long)value.number))
            snprintf(text, sizeof text, "%lld", (long long)value.number);
        else
            snprintf(text, sizeof text, "%g", value.number);
        return text;
    }
    if (value.kind == Json::Kind::boolean)
        return value.boolean ? "True" : "False";
    return "None";
}

// As yt-dlp expands an output template: "%%" is one "%", "%(name)s" (any printf conversion) the
// field, "NA" when the file does not give it; any other "%" stays as it is.
std::string expand(const std::string &tmpl, const std::map<std::string, std::string> &fields) {
    std::string out;
    size_t i = 0;
    while (i < tmpl.size()) {
        if (tmpl[i] != '%') {
            out += tmpl[i++];
            continue;
        }
        if (i + 1 < tmpl.size() && tmpl[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        if (i + 1 < tmpl.size() && tmpl[i + 1] == '(') {
            const size_t close = tmpl.find(')', i + 2);
            if (close != std::string::npos) {
                // Flags, width, precision, then the conversion letter.
                size_t j = close + 1;
                bool left = false;
                while (j < tmpl.size() && strchr("-#0 +", tmpl[j])) {
                    left = left || tmpl[j] == '-';
                    ++j;
                }
                size_t width = 0;
                while (j < tmpl.size() && isdigit((unsigned char)tmpl[j]))
                    width = width * 10 + size_t(tmpl[j++] - '0');
                if (j < tmpl.size() && tmpl[j] == '.') {
                    ++j;
                    while (j < tmpl.size() && isdigit((unsigned char)tmpl[j]))
                        ++j;
                }
                if (j < tmpl.size() && strchr("diouxXeEfFgGcrsa", tmpl[j])) {
                    const std::string name = tmpl.substr(i + 2, close - i - 2);
                    const auto field = fields.find(name);
                    std::string value = field == fields.end() ? "NA" : field->second;
                    if (value.size() < width) {
                        const std::string pad(width - value.size(), ' ');
                        value = left ? value + pad : pad + value;
                    }
                    out += value;
                    i = j + 1;
                    continue;
                }
            }
        }
        out += tmpl[i++];
    }
    return out;
}

// --- The calls ----------------------------------------------------------------------------------

const std::wstring logName = L"yt-dlp.log";
const std::wstring kindsLogName = L"yt-dlp.kinds.log";

// Appends the call to both logs, under a lock on the first so that side-by-side calls count
// right; returns how many calls of this kind came before it. An update call in a tools folder that
// cannot be written goes unlogged, as the update then fails for want of that folder anyway.
int logCall(const std::vector<std::string> &argv, const std::string &kind) {
    const HANDLE log = CreateFileW(beside(logName).c_str(), FILE_APPEND_DATA,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE && kind == "update")
        return 0;
    if (log == INVALID_HANDLE_VALUE)
        fail(98, "cannot open " + utf8(beside(logName)));
    OVERLAPPED whole{};
    LockFileEx(log, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
    int earlier = 0;
    std::string kinds;
    if (readFile(beside(kindsLogName), kinds)) {
        size_t start = 0;
        while (start < kinds.size()) {
            size_t end = kinds.find('\n', start);
            if (end == std::string::npos)
                end = kinds.size();
            if (trimmed(kinds.substr(start, end - start)) == kind)
                ++earlier;
            start = end + 1;
        }
    }
    const std::string line = jsonArray(argv) + "\n";
    DWORD written = 0;
    WriteFile(log, line.data(), DWORD(line.size()), &written, nullptr);
    writeFile(beside(kindsLogName), kind + "\n", L"ab");
    UnlockFileEx(log, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(log);
    return earlier;
}

Json actionFor(const std::string &kind, int earlier) {
    std::string text;
    if (!readFile(beside(L"yt-dlp.scenario.json"), text))
        return Json{};
    Json scenario;
    try {
        scenario = JsonReader(text).document();
    } catch (const std::exception &e) {
        fail(99, std::string("yt-dlp.scenario.json: ") + e.what());
    }
    const Json *action = scenario.find(kind);
    if (!action)
        return Json{};
    if (action->kind == Json::Kind::array) {
        if (action->items.empty())
            return Json{};
        return action->items[std::min(size_t(earlier), action->items.size() - 1)];
    }
    return *action;
}

std::wstring sourceFolder() {
    std::string named;
    if (readFile(beside(L"yt-dlp.source-dir"), named))
        return wide(trimmed(named));
    if (const wchar_t *env = _wgetenv(L"TESSARO_SOURCE_DIR"))
        return env;
    return L".";
}

void writeEntry(const Json &entry, const std::string &tmpl, bool partial = false) {
    std::wstring path;
    if (const Json *fields = entry.find("fields")) {
        std::map<std::string, std::string> values;
        for (const auto &[name, value] : fields->members)
            values[name] = valueText(value);
        path = wide(expand(tmpl, values));
    } else {
        const std::wstring folder = folderOf(wide(expand(tmpl, {})));
        const std::wstring name = wide(entry.text("name"));
        path = folder.empty() ? name : folder + L"\\" + name;
    }
    if (partial)
        path += L".part";
    makeFolders(folderOf(path));
    if (entry.has("media")) {
        // ffmpeg.exe here is the program's, and making media is not a yt-dlp's job: the test
        // makes its media beforehand and names it as a fixture.
        fail(97, "the Windows fake makes no media (" + utf8(path) +
                     "): give a \"fixture\" made beforehand");
    }
    if (entry.has("fixture")) {
        const std::wstring fixture = wide(entry.text("fixture"));
        const std::wstring from = isAbsolute(fixture) ? fixture : sourceFolder() + L"\\" + fixture;
        if (!CopyFileW(from.c_str(), path.c_str(), FALSE))
            fail(98, "cannot copy " + utf8(from) + " to " + utf8(path));
        return;
    }
    if (entry.has("bytes")) {
        writeFile(path, std::string(size_t(entry.num("bytes")), '\0'));
        return;
    }
    writeFile(path, entry.text("text"));
}

// --print-to-file [WHEN:]TEMPLATE FILE appends the expanded template to FILE (itself an output
// template) before the download, with Windows' line ending, after saying so on standard output.
// The only field known is the action's "title"; without one nothing is written.
// "video" (the default) prints once per downloaded format ("bv/b,ba/b": twice), the other moments
// once; a word that is not a moment stays part of the template.
void printToFiles(const std::vector<std::string> &options, const Json &action) {
    if (!action.has("title"))
        return;
    static const char *const moments[] = {"pre_process", "after_filter", "video", "before_dl",
                                          "post_process", "after_move", "after_video", "playlist"};
    const std::string *selector = optionValue(options, "--format", "-f");
    const int formats =
        selector ? int(std::count(selector->begin(), selector->end(), ',')) + 1 : 1;
    for (size_t i = 0; i + 2 < options.size(); ++i) {
        if (options[i] != "--print-to-file")
            continue;
        std::string tmpl = options[i + 1];
        std::string when = "video";
        const size_t colon = tmpl.find(':');
        if (colon != std::string::npos && colon + 1 < tmpl.size() &&
            std::find(std::begin(moments), std::end(moments), tmpl.substr(0, colon)) !=
                std::end(moments)) {
            when = tmpl.substr(0, colon);
            tmpl = tmpl.substr(colon + 1);
        }
        // A bare field name stands for that field.
        if (!tmpl.empty() &&
            tmpl.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.") ==
                std::string::npos)
            tmpl = "%(" + tmpl + ")s";
        const std::string file = expand(options[i + 2], {});
        for (int n = when == "video" ? formats : 1; n > 0; --n) {
            writeOut(stdout, "[info] Writing '" + tmpl + "' to: " + file + "\n");
            makeFolders(folderOf(wide(file)));
            writeFile(wide(file), expand(tmpl, {{"title", action.text("title")}}) + "\r\n",
                      L"ab");
        }
    }
}

// A call that hangs is a download killed on its way: its files stay under ".part" names.
[[noreturn]] void finish(const Json &action, const std::string &tmpl) {
    if (const Json *files = action.find("files")) {
        for (const Json &entry : files->items)
            writeEntry(entry, tmpl, action.flag("hang") && !entry.has("name"));
    }
    if (const Json *out = action.find("stdout")) {
        if (out->kind == Json::Kind::string) {
            writeOut(stdout, out->string);
        } else {
            for (const Json &line : out->items)
                writeOut(stdout, line.string + "\n");
        }
    }
    writeOut(stderr, action.text("stderr"));
    if (action.flag("hang")) {
        for (;;)
            Sleep(INFINITE);
    }
    if (const double delay = action.num("delaySeconds"); delay > 0)
        Sleep(DWORD(delay * 1000));
    ExitProcess(UINT(int(action.num("exitCode"))));
}

std::string installedVersion() {
    std::string version;
    if (readFile(beside(L"yt-dlp.version"), version))
        return trimmed(version);
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    snprintf(today, sizeof today, "%04u.%02u.%02u", now.wYear, now.wMonth, now.wDay);
    return today;
}

// Whether a user without special rights could replace a file here: a folder marked read-only (a
// Unix folder without write bits, as wine shows it) or one that takes no new file cannot be.
bool folderWritable(const std::wstring &folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const std::wstring probe = folder + L"\\yt-dlp.write-probe";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// --update-to: as the standalone build's self-update. An action with an "exitCode" is performed
// as it stands instead (for failures such as a missing network).
[[noreturn]] void selfUpdate(const Json &action) {
    if (action.has("exitCode"))
        finish(action, "%(title)s [%(id)s].%(ext)s");
    const std::string current = installedVersion();
    const std::string latest = action.text("latest", current);
    if (latest == current) {
        writeOut(stdout, "Latest version: stable@" + latest + " from yt-dlp/yt-dlp\n");
        writeOut(stdout, "yt-dlp is up to date (stable@" + current + " from yt-dlp/yt-dlp)\n");
        ExitProcess(0);
    }
    writeOut(stdout, "Current version: stable@" + current + " from yt-dlp/yt-dlp\n");
    writeOut(stdout, "Latest version: stable@" + latest + " from yt-dlp/yt-dlp\n");
    writeOut(stdout, "Current Build Hash: " + std::string(64, '0') + "\n");
    writeOut(stdout, "Updating to stable@" + latest + " from yt-dlp/yt-dlp ...\n");
    if (!folderWritable(toolsFolder())) {
        // Every failure of the self-update ends with exit code 100.
        writeOut(stderr, "ERROR: Unable to write to " + utf8(beside(L"yt-dlp.exe")) +
                             "; try running as administrator\n");
        ExitProcess(100);
    }
    if (const double delay = action.num("delaySeconds"); delay > 0)
        Sleep(DWORD(delay * 1000));
    writeFile(beside(L"yt-dlp.version"), latest + "\n");
    // The real update replaces the program file itself, so it is new.
    const HANDLE self = CreateFileW(beside(L"yt-dlp.exe").c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (self != INVALID_HANDLE_VALUE) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        SetFileTime(self, nullptr, nullptr, &now);
        CloseHandle(self);
    }
    writeOut(stdout, "Updated yt-dlp to stable@" + latest + " from yt-dlp/yt-dlp\n");
    ExitProcess(0);
}

} // namespace

int wmain(int argc, wchar_t *wargv[]) {
    std::vector<std::string> argv;
    for (int i = 1; i < argc; ++i)
        argv.push_back(utf8(wargv[i]));
    const std::vector<std::string> options = optionsOf(argv);
    refuseUnknownOptions(options);

    // The version query changes nothing and is not a call of the program's work: not logged.
    if (hasOption(options, "--version")) {
        writeOut(stdout, installedVersion() + "\n");
        return 0;
    }
    if (hasOption(options, "--update-to"))
        selfUpdate(actionFor("update", logCall(argv, "update")));

    const std::string kind = kindOf(options);
    const int earlier = logCall(argv, kind);
    const Json action = actionFor(kind, earlier);
    const std::string *output = optionValue(options, "--output", "-o");
    const std::string tmpl = output ? *output : "%(title)s [%(id)s].%(ext)s";
    // A live stream is skipped by "--match-filter !is_live": the call succeeds with no files.
    const std::string *filter = optionValue(options, "--match-filter", "--match-filter");
    if (action.flag("live") && filter && filter->find("!is_live") != std::string::npos) {
        writeOut(stdout, "[download] " + action.text("title", "NA") +
                             " does not pass filter (!is_live), skipping ..\n");
        ExitProcess(0);
    }
    printToFiles(options, action);
    finish(action, tmpl);
}
