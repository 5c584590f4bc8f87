// The fake yt-dlp of the Windows tests: a Windows program, built with mingw-w64 as yt-dlp.exe, that
// keeps the contract of tests/support/fake-yt-dlp.py (tests/support/README.md says what each call
// does and what this one does differently). It logs each call beside itself, then does what
// yt-dlp.scenario.json beside it says. Arguments arrive as UTF-16 and every path goes through the
// wide-character API, so non-ASCII folders work; the logs and the scenario are UTF-8.
//
// Where it imitates yt-dlp on Windows, it does so as the real program does there: a
// --print-to-file line ends with "\r\n" (Python's os.linesep), yt-dlp says "[info] Writing ..."
// on standard output first, and standard output is in text mode, so "\n" goes out as "\r\n".
// --cookies and --cookies-from-browser are handled as yt-dlp handles them on Windows (the comments
// below name the lines of yt-dlp's sources each step follows).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// --- Text ---------------------------------------------------------------------------------------

std::string utf8(const std::wstring &text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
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

// What yt-dlp prints through its write_string (yt_dlp/utils/_utils.py:1487-1506): the bytes go to
// the stream's buffer, past Python's text layer, so "\n" stays "\n" on Windows too. (Python's own
// writes to sys.stderr, such as a traceback or optparse's error, go through the text layer, which
// on Windows writes "\r\n", as this program's text-mode streams do.)
void writeAsYtDlp(FILE *stream, const std::string &text) {
    fflush(stream);
    const int mode = _setmode(_fileno(stream), _O_BINARY);
    writeOut(stream, text);
    _setmode(_fileno(stream), mode);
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
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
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
            default:
                error("bad escape");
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
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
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
    return (path.size() >= 2 && path[1] == L':') ||
           (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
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
    {"--version", 0},
    {"--update-to", 1},
    {"-U", 0},
    {"--update", 0},
    {"--no-update", 0},
    {"--ignore-config", 0},
    {"--no-plugin-dirs", 0},
    {"--no-remote-components", 0},
    {"--ffmpeg-location", 1},
    {"--no-js-runtimes", 0},
    {"--js-runtimes", 1},
    {"--no-playlist", 0},
    {"--no-overwrites", 0},
    {"--fixup", 1},
    {"--socket-timeout", 1},
    {"--retries", 1},
    {"--fragment-retries", 1},
    {"--match-filter", 1},
    {"--match-filters", 1},
    {"--newline", 0},
    {"--progress", 0},
    {"--progress-template", 1},
    {"-f", 1},
    {"--format", 1},
    {"-S", 1},
    {"--format-sort", 1},
    {"-o", 1},
    {"--output", 1},
    {"--print-to-file", 2},
    {"-O", 1},
    {"--print", 1},
    {"-g", 0},
    {"--get-url", 0},
    {"-j", 0},
    {"--dump-json", 0},
    {"-J", 0},
    {"--dump-single-json", 0},
    {"-s", 0},
    {"--simulate", 0},
    {"--skip-download", 0},
    {"--write-info-json", 0},
    {"--write-subs", 0},
    {"--write-auto-subs", 0},
    {"--no-write-subs", 0},
    {"--no-write-auto-subs", 0},
    {"--sub-langs", 1},
    {"--sub-format", 1},
    {"--sleep-subtitles", 1},
    {"--sleep-requests", 1},
    {"--cookies", 1},
    {"--cookies-from-browser", 1},
    {"--no-cookies", 0},
    {"--no-cookies-from-browser", 0},
    {"-q", 0},
    {"--quiet", 0},
    {"--no-warnings", 0},
    {"-v", 0},
    {"--verbose", 0},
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
                             "option: " +
                                 name + "\n");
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

// --- Environment and paths as Python sees them on Windows ---------------------------------------

// An environment variable's value; nothing when it is not set (set but empty is "").
std::optional<std::wstring> environmentValue(const std::wstring &name) {
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
    return value;
}

// A Unix path (under wine, such as TESSARO_SOURCE_DIR) as wine's DOS name for it; any other path
// as it is. wine_get_dos_file_name is wine's own export of kernel32; Windows has none.
std::wstring windowsPath(const std::wstring &path) {
    if (path.empty() || path[0] != L'/')
        return path;
    const FARPROC found =
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
    if (!found)
        return path;
    using Convert = WCHAR *(CDECL *)(const char *);
    Convert convert;
    static_assert(sizeof convert == sizeof found);
    memcpy(&convert, &found, sizeof convert);
    WCHAR *dos = convert(utf8(path).c_str());
    if (!dos)
        return path;
    std::wstring converted(dos);
    HeapFree(GetProcessHeap(), 0, dos);
    return converted;
}

// ntpath.expandvars: %VAR%, $VAR and ${VAR} replaced by the variable's value, kept as they are
// when it is not set; "%%" and "$$" are one sign; text between single quotes stays as it is.
std::wstring expandVars(const std::wstring &path) {
    static const std::wstring varChars =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    std::wstring out;
    size_t i = 0;
    while (i < path.size()) {
        const wchar_t c = path[i];
        if (c == L'\'') {
            const size_t close = path.find(L'\'', i + 1);
            const size_t end = close == std::wstring::npos ? path.size() : close + 1;
            out += path.substr(i, end - i);
            i = end;
        } else if (c == L'%') {
            if (i + 1 < path.size() && path[i + 1] == L'%') {
                out += L'%';
                i += 2;
                continue;
            }
            const size_t close = path.find(L'%', i + 1);
            if (close == std::wstring::npos) {
                out += path.substr(i);
                break;
            }
            const std::wstring name = path.substr(i + 1, close - i - 1);
            const auto value = environmentValue(name);
            out += value ? *value : L"%" + name + L"%";
            i = close + 1;
        } else if (c == L'$') {
            if (i + 1 < path.size() && path[i + 1] == L'$') {
                out += L'$';
                i += 2;
            } else if (i + 1 < path.size() && path[i + 1] == L'{') {
                const size_t close = path.find(L'}', i + 2);
                if (close == std::wstring::npos) {
                    out += path.substr(i);
                    break;
                }
                const std::wstring name = path.substr(i + 2, close - i - 2);
                const auto value = environmentValue(name);
                out += value ? *value : L"${" + name + L"}";
                i = close + 1;
            } else {
                size_t end = i + 1;
                while (end < path.size() && varChars.find(path[end]) != std::wstring::npos)
                    ++end;
                const std::wstring name = path.substr(i + 1, end - i - 1);
                const auto value = name.empty() ? std::nullopt : environmentValue(name);
                out += value ? *value : L"$" + name;
                i = end;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// yt-dlp's expand_path (yt_dlp/utils/_utils.py:769-771): compat_expanduser, which on Windows
// takes %HOME% before Python's own rule of %USERPROFILE% (yt_dlp/compat/__init__.py:41-52), then
// os.path.expandvars.
std::wstring expandPath(const std::wstring &path) {
    std::wstring expanded = path;
    if (!path.empty() && path[0] == L'~') {
        size_t i = path.find_first_of(L"\\/");
        if (i == std::wstring::npos)
            i = path.size();
        std::optional<std::wstring> home = environmentValue(L"HOME");
        if (!home || home->empty())
            home = environmentValue(L"USERPROFILE");
        if (home && !home->empty()) {
            const std::wstring userHome =
                i > 1 ? folderOf(*home) + L"\\" + path.substr(1, i - 1) : *home;
            expanded = userHome + path.substr(i);
        }
    }
    return expandVars(expanded);
}

bool isPath(const std::string &value) {
    // _is_path, yt_dlp/cookies.py:1151-1152: os.path.sep or os.path.altsep in it
    return value.find_first_of("\\/") != std::string::npos;
}

// Python's repr() of a string, as yt-dlp's messages write paths and lines: in single quotes (double
// when it holds a single quote and no double one), backslashes doubled.
std::string pyRepr(const std::string &text) {
    const char quote =
        text.find('\'') != std::string::npos && text.find('"') == std::string::npos ? '"' : '\'';
    std::string out(1, quote);
    for (const unsigned char c : text) {
        if (c == quote || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + quote;
}

// Python's str.strip() for the ASCII whitespace it knows.
std::string pyStrip(const std::string &text) {
    static const char *const space = " \t\n\r\x0b\x0c\x1c\x1d\x1e\x1f";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// --- Cookies: --cookies FILE and --cookies-from-browser NAME as yt-dlp 2026.08.19 handles them ---
//
// yt-dlp loads its cookie jar when the YouTube extractor first asks for its cookies
// (YoutubeDL.cookiejar, yt_dlp/YoutubeDL.py:4223, reached from _initialize_pref of
// yt_dlp/extractor/youtube/_base.py:668), before anything is printed for the video, and saves it
// into the --cookies file when the call ends (`with YoutubeDL(...)` in yt_dlp/__init__.py:982 ->
// __exit__ -> close() -> save_cookies(), YoutubeDL.py:1054-1064), after the work, also after a
// failed video. A jar that cannot be loaded is reported (YoutubeDL.py:4228-4231: "ERROR: " and the
// cause's text) and ends the call with exit code 1 (yt_dlp/__init__.py:1081-1082); close() asks for
// the jar again (save_cookies, YoutubeDL.py:1056: the failed load was not cached), so the loading
// runs and is reported a second time, and the file is not written. The standalone yt-dlp.exe is a
// PyInstaller program: an exception escaping close() is printed as Python's traceback of the frozen
// modules plus the bootloader's line. Python's text files on Windows: any line end read, "\r\n"
// written (open() with newline=None).

// yt_dlp/cookies.py:49-50
const char *const supportedBrowsers[] = {
    "brave", "chrome", "chromium", "edge", "firefox", "opera", "safari", "vivaldi", "whale",
};
// yt_dlp/cookies.py:760-772 (_LinuxKeyring's members; yt-dlp checks them on every system)
const char *const supportedKeyrings[] = {"BASICTEXT", "GNOMEKEYRING", "KWALLET", "KWALLET5",
                                         "KWALLET6"};
// YoutubeDLCookieJar._HEADER, yt_dlp/cookies.py:1284-1287
const char *const cookieFileHeader = "# Netscape HTTP Cookie File\n"
                                     "# This file is generated by yt-dlp.  Do not edit.\n"
                                     "\n";
// yt_dlp/cookies.py:1383-1385 (YoutubeDLCookieJar.load)
const char *const notJson =
    "Cookies file must be Netscape formatted, not JSON. See  "
    "https://github.com/yt-dlp/yt-dlp/wiki/FAQ#how-do-i-pass-cookies-to-yt-dlp";
// How long the rewrite of a --cookies file leaves it empty (the scenario's cookieRewriteSeconds).
constexpr double defaultCookieRewriteSeconds = 0.3;

// What load_cookies (yt_dlp/cookies.py:93-113) turns into CookieLoadError: the cause's text.
struct CookieLoadFailure {
    std::string message;
};

struct CookieOptions {
    std::optional<std::string> file;
    std::optional<std::string> browser;
};

// --cookies and --cookies-from-browser as optparse leaves them: the last one given counts,
// --no-cookies and --no-cookies-from-browser take them back (yt_dlp/options.py).
CookieOptions cookieOptionsOf(const std::vector<std::string> &options) {
    CookieOptions found;
    for (size_t i = 0; i < options.size();) {
        const std::string &arg = options[i];
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const auto known = knownOptions.find(name);
        const size_t count = known == knownOptions.end() ? 0 : size_t(known->second);
        std::optional<std::string> value;
        if (equals != std::string::npos)
            value = arg.substr(equals + 1);
        else if (count && i + 1 < options.size())
            value = options[i + 1];
        if (name == "--cookies")
            found.file = value;
        else if (name == "--cookies-from-browser")
            found.browser = value;
        else if (name == "--no-cookies")
            found.file.reset();
        else if (name == "--no-cookies-from-browser")
            found.browser.reset();
        i += 1 + (equals == std::string::npos ? count : 0);
    }
    return found;
}

struct BrowserChoice {
    std::string name;
    std::optional<std::string> profile;
};

// yt-dlp's option check ends the call: the error after a newline, exit 2 (yt_dlp/options.py:208-213
// through main(), yt_dlp/__init__.py:1092-1093).
[[noreturn]] void optionError(const std::string &message) {
    writeOut(stderr, "\nUsage: yt-dlp [OPTIONS] URL [URL...]\n\nyt-dlp: error: " + message + "\n");
    ExitProcess(2);
}

std::string lowered(std::string text) {
    for (char &c : text)
        c = char(tolower((unsigned char)c));
    return text;
}

std::string uppered(std::string text) {
    for (char &c : text)
        c = char(toupper((unsigned char)c));
    return text;
}

// Python's \s in the pattern below: the ASCII whitespace.
bool isSpace(char c) {
    return strchr(" \t\n\r\x0b\x0c\x1c\x1d\x1e\x1f", c) != nullptr && c != '\0';
}

// --cookies-from-browser NAME[+KEYRING][:PROFILE][::CONTAINER] as yt_dlp/__init__.py:395-415 reads
// it (the pattern (?P<name>[^+:]+)(?:\s*\+\s*(?P<keyring>[^:]+))?(?:\s*:\s*(?!:)(?P<profile>.+?))?
// (?:\s*::\s*(?P<container>.+))?), refused as there when the browser or keyring is not known.
BrowserChoice parseBrowserChoice(const std::string &choice) {
    const auto invalid = [&choice]() {
        optionError("invalid cookies from browser arguments: " + choice);
    };
    size_t i = choice.find_first_of("+:");
    if (i == 0)
        invalid();
    BrowserChoice parsed;
    parsed.name = choice.substr(0, i);
    std::optional<std::string> keyring;
    if (i == std::string::npos)
        i = choice.size();
    // The name takes the spaces before "+" or ":"; "\s*" after it then matches nothing.
    if (i < choice.size() && choice[i] == '+') {
        const size_t end = choice.find(':', i + 1);
        std::string value = choice.substr(i + 1, end == std::string::npos ? end : end - i - 1);
        size_t lead = 0;
        while (lead < value.size() && isSpace(value[lead]))
            ++lead;
        value = value.substr(lead);
        if (value.empty())
            invalid();
        // [^:]+ is greedy: it keeps the spaces before a ":" that follows.
        keyring = value;
        i = end == std::string::npos ? choice.size() : end;
    }
    std::string rest = choice.substr(i);
    // rest is empty or starts with ":".
    const size_t containerAt = rest.find("::", 1);
    if (!rest.empty()) {
        if (rest.compare(0, 2, "::") == 0) {
            // No profile: the container alone.
        } else {
            std::string profile = rest.substr(
                1, containerAt == std::string::npos ? std::string::npos : containerAt - 1);
            size_t lead = 0;
            while (lead < profile.size() && isSpace(profile[lead]))
                ++lead;
            profile = profile.substr(lead);
            // .+? before \s*:: leaves the spaces to \s*.
            while (containerAt != std::string::npos && !profile.empty() && isSpace(profile.back()))
                profile.pop_back();
            if (profile.empty() || profile[0] == ':')
                invalid();
            parsed.profile = profile;
        }
    }
    parsed.name = lowered(parsed.name);
    if (std::find_if(std::begin(supportedBrowsers), std::end(supportedBrowsers),
                     [&](const char *name) { return parsed.name == name; }) ==
        std::end(supportedBrowsers)) {
        std::string list;
        for (const char *name : supportedBrowsers)
            list += std::string(list.empty() ? "" : ", ") + name;
        optionError("unsupported browser specified for cookies: \"" + parsed.name +
                    "\". Supported browsers are: " + list);
    }
    if (keyring) {
        const std::string upper = uppered(*keyring);
        if (std::find_if(std::begin(supportedKeyrings), std::end(supportedKeyrings),
                         [&](const char *name) { return upper == name; }) ==
            std::end(supportedKeyrings)) {
            std::string list;
            for (const char *name : supportedKeyrings)
                list += std::string(list.empty() ? "" : ", ") + name;
            optionError("unsupported keyring specified for cookies: \"" + upper +
                        "\". Supported keyrings are: " + list);
        }
    }
    // yt-dlp's parse of the browser argument, yt_dlp/cookies.py:1155-1162
    if (parsed.profile) {
        const std::string expanded = utf8(expandPath(wide(*parsed.profile)));
        if (isPath(expanded))
            parsed.profile = expanded;
    }
    return parsed;
}

struct Cookie {
    std::string domain;
    std::string path;
    std::string name;
    std::optional<std::string> value; // none: a cookie of a name alone
    bool secure = false;
    std::optional<long long> expires; // none: a session cookie
};

// http.cookiejar's jar as yt-dlp fills it: cookies by domain, then path, then name, in the order
// they were first set (CookieJar._cookies, iterated by deepvalues); setting a cookie of the same
// domain, path and name replaces it in place.
class CookieJar {
public:
    void set(const Cookie &cookie) {
        auto domain = std::find_if(m_domains.begin(), m_domains.end(),
                                   [&](const Domain &d) { return d.name == cookie.domain; });
        if (domain == m_domains.end())
            domain = m_domains.insert(m_domains.end(), Domain{cookie.domain, {}});
        auto path = std::find_if(domain->paths.begin(), domain->paths.end(),
                                 [&](const Path &p) { return p.name == cookie.path; });
        if (path == domain->paths.end())
            path = domain->paths.insert(domain->paths.end(), Path{cookie.path, {}});
        auto named = std::find_if(path->cookies.begin(), path->cookies.end(),
                                  [&](const Cookie &c) { return c.name == cookie.name; });
        if (named == path->cookies.end())
            path->cookies.push_back(cookie);
        else
            *named = cookie;
    }

    std::vector<Cookie> all() const {
        std::vector<Cookie> cookies;
        for (const Domain &domain : m_domains) {
            for (const Path &path : domain.paths)
                cookies.insert(cookies.end(), path.cookies.begin(), path.cookies.end());
        }
        return cookies;
    }

    // CookieJar.clear_expired_cookies, run by add_cookie_header for every request.
    void clearExpired(long long now) {
        for (Domain &domain : m_domains) {
            for (Path &path : domain.paths) {
                std::erase_if(path.cookies,
                              [now](const Cookie &c) { return c.expires && *c.expires <= now; });
            }
        }
    }

private:
    struct Path {
        std::string name;
        std::vector<Cookie> cookies;
    };
    struct Domain {
        std::string name;
        std::vector<Path> paths;
    };
    std::vector<Domain> m_domains;
};

// YoutubeDL.to_screen (YoutubeDL.py:1002-1011): standard output, nothing when quiet (-q, and the
// getters -g, -j, -J, --print turn quiet on: yt_dlp/__init__.py:755-761), standard error when
// quiet but verbose (YoutubeDL.py:667).
void toScreen(const std::vector<std::string> &options, const std::string &message) {
    bool quiet = false;
    for (const char *option : {"-q", "--quiet", "-g", "--get-url", "-j", "--dump-json", "-J",
                               "--dump-single-json", "-O", "--print"})
        quiet = quiet || hasOption(options, option);
    const bool verbose = hasOption(options, "-v") || hasOption(options, "--verbose");
    if (quiet && !verbose)
        return;
    writeAsYtDlp(quiet ? stderr : stdout, message + "\n");
}

std::wstring joined(const std::wstring &folder, const std::wstring &name) {
    // ntpath.join: a separator unless the folder ends with one.
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/')
        return folder + name;
    return folder + L"\\" + name;
}

// The subfolders of a folder that glob's "*" matches (not those starting with a dot).
std::vector<std::wstring> subfolders(const std::wstring &folder) {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(joined(folder, L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && entry.cFileName[0] != L'.')
            found.push_back(joined(folder, entry.cFileName));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

// _find_files (yt_dlp/cookies.py:1129-1138): os.walk for a file of exactly that name.
bool containsFile(const std::wstring &folder, const std::wstring &name) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(joined(folder, L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    do {
        const std::wstring entryName = entry.cFileName;
        if (entryName == L"." || entryName == L"..")
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // os.walk does not follow links to folders.
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                found = containsFile(joined(folder, entryName), name);
        } else {
            found = entryName == name;
        }
    } while (!found && FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

// extract_cookies_from_browser, yt_dlp/cookies.py:116-124, on Windows. A browser named in the
// scenario's "browserProfiles" has a profile here: nothing is looked up. Else the profile is looked
// for where yt-dlp looks on Windows (%APPDATA%, %LOCALAPPDATA% of the call). A database found is
// not opened (this fake reads no SQLite, and Chromium's values are encrypted with DPAPI): no cookie
// comes of it.
CookieJar extractBrowserCookies(const std::vector<std::string> &options,
                                const BrowserChoice &choice, const Json &knownProfiles) {
    if (choice.name == "safari") {
        // _extract_safari_cookies, yt_dlp/cookies.py:568-570
        throw CookieLoadFailure{"unsupported platform: win32"};
    }
    // _extract_firefox_cookies :130 and _extract_chrome_cookies :295
    toScreen(options, "Extracting cookies from " + choice.name);
    for (const Json &known : knownProfiles.items) {
        if (known.string == choice.name) {
            toScreen(options, "Extracted 0 cookies from " + choice.name);
            return {};
        }
    }
    if (choice.name == "firefox") {
        // _firefox_browser_dirs (yt_dlp/cookies.py:203-208), _firefox_cookie_dbs (:228-231):
        // cookies.sqlite in a root, in a folder below it, or in Profiles\FOLDER below it.
        const std::vector<std::wstring> dirs = {
            expandVars(L"%APPDATA%\\Mozilla\\Firefox\\Profiles"),
            expandVars(L"%LOCALAPPDATA%\\Packages\\Mozilla.Firefox_n80bbvh6b1yt2\\LocalCache\\"
                       L"Roaming\\Mozilla\\Firefox\\Profiles"),
        };
        std::vector<std::wstring> roots;
        if (!choice.profile) {
            roots = dirs;
        } else if (isPath(*choice.profile)) {
            roots = {wide(*choice.profile)};
        } else {
            for (const std::wstring &dir : dirs)
                roots.push_back(joined(dir, wide(*choice.profile)));
        }
        bool found = false;
        for (const std::wstring &root : roots) {
            std::vector<std::wstring> folders = {root};
            const std::vector<std::wstring> below = subfolders(root);
            folders.insert(folders.end(), below.begin(), below.end());
            const std::vector<std::wstring> profiles = subfolders(joined(root, L"Profiles"));
            folders.insert(folders.end(), profiles.begin(), profiles.end());
            for (const std::wstring &folder : folders)
                found = found || exists(joined(folder, L"cookies.sqlite"));
        }
        if (!found) {
            std::string list;
            for (const std::wstring &root : roots)
                list += (list.empty() ? "" : ", ") + pyRepr(utf8(root));
            throw CookieLoadFailure{"could not find firefox cookies database in " + list};
        }
        toScreen(options, "Extracted 0 cookies from firefox"); // :199
        return {};
    }
    // _get_chromium_based_browser_settings (yt_dlp/cookies.py:236-246) and _extract_chrome_cookies
    // (:302-318)
    static const std::map<std::string, std::pair<const wchar_t *, const wchar_t *>> browserDirs = {
        {"brave", {L"%LOCALAPPDATA%", L"BraveSoftware\\Brave-Browser\\User Data"}},
        {"chrome", {L"%LOCALAPPDATA%", L"Google\\Chrome\\User Data"}},
        {"chromium", {L"%LOCALAPPDATA%", L"Chromium\\User Data"}},
        {"edge", {L"%LOCALAPPDATA%", L"Microsoft\\Edge\\User Data"}},
        {"opera", {L"%APPDATA%", L"Opera Software\\Opera Stable"}},
        {"vivaldi", {L"%LOCALAPPDATA%", L"Vivaldi\\User Data"}},
        {"whale", {L"%LOCALAPPDATA%", L"Naver\\Naver Whale\\User Data"}},
    };
    const auto &dir = browserDirs.at(choice.name);
    const std::wstring browserDir = joined(expandVars(dir.first), dir.second);
    std::wstring searchRoot = browserDir;
    if (choice.profile && isPath(*choice.profile)) {
        searchRoot = wide(*choice.profile);
    } else if (choice.profile && choice.name != "opera") {
        searchRoot = joined(browserDir, wide(*choice.profile));
    } else if (choice.profile) {
        writeAsYtDlp(stderr, "ERROR: " + choice.name + " does not support profiles\n");
    }
    if (!containsFile(searchRoot, L"Cookies")) {
        throw CookieLoadFailure{"could not find " + choice.name + " cookies database in \"" +
                                utf8(searchRoot) + "\""};
    }
    toScreen(options, "Extracted 0 cookies from " + choice.name); // :356
    return {};
}

// http.cookiejar.Cookie.__init__: expires = int(float(expires))
std::optional<long long> expiryOf(const std::string &text) {
    if (text.empty())
        return std::nullopt;
    return (long long)strtod(text.c_str(), nullptr);
}

// YoutubeDLCookieJar.load (yt_dlp/cookies.py:1354-1403) over MozillaCookieJar._really_load
// (Python's http/cookiejar.py): a missing file is no error (load_cookies reads it only when
// os.access(FILE, os.R_OK), cookies.py:106-108); lines are read as text, any line end; a line that
// is not a comment, blank or of seven tab-separated fields with a numeric expiry is skipped with a
// warning, or refused as JSON when it starts with [, { or "; the first line left must be the
// Netscape header; an expiry of 0 or nothing is a session cookie.
void loadCookieFile(const std::string &path, CookieJar &jar) {
    const std::wstring file = wide(path);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    std::string content;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || !readFile(file, content)) {
        // open() of a folder, or of a file Windows keeps from us
        throw CookieLoadFailure{"[Errno 13] Permission denied: " + pyRepr(path)};
    }
    // Universal newlines: "\r\n" and "\r" read as "\n".
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
            lines.push_back(line + "\n");
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);

    std::vector<std::string> prepared;
    for (std::string entry : lines) {
        // prepare_line, yt_dlp/cookies.py:1362-1374
        if (entry.rfind("#HttpOnly_", 0) == 0)
            entry = entry.substr(strlen("#HttpOnly_"));
        if (entry.rfind("#", 0) == 0 || pyStrip(entry).empty()) {
            prepared.push_back(entry);
            continue;
        }
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;) {
            const size_t tab = entry.find('\t', start);
            fields.push_back(entry.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        std::string problem;
        if (fields.size() != 7) {
            problem = "invalid length " + std::to_string(fields.size());
        } else if (!fields[4].empty()) {
            // re.fullmatch(r'[0-9]+(?:\.[0-9]+)?', expires)
            const std::string &e = fields[4];
            const size_t dot = e.find('.');
            const auto digits = [](const std::string &s) {
                return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            };
            if (!(dot == std::string::npos ? digits(e)
                                           : digits(e.substr(0, dot)) && digits(e.substr(dot + 1))))
                problem = "invalid expires at " + e;
        }
        if (problem.empty()) {
            prepared.push_back(entry);
        } else if (strchr("[{\"", (pyStrip(entry) + " ")[0])) {
            throw CookieLoadFailure{notJson}; // :1382-1385
        } else {
            // :1386-1387
            writeAsYtDlp(stderr, "WARNING: skipping cookie file entry due to " + problem + ": " +
                                     pyRepr(entry) + "\n");
        }
    }
    // MozillaCookieJar._really_load: NETSCAPE_MAGIC_RGX, "#( Netscape)? HTTP Cookie File", matched
    // at the start of the first line.
    if (prepared.empty() || (prepared[0].rfind("# Netscape HTTP Cookie File", 0) != 0 &&
                             prepared[0].rfind("# HTTP Cookie File", 0) != 0))
        throw CookieLoadFailure{pyRepr(path) +
                                " does not look like a Netscape format cookies file"};
    for (size_t i = 1; i < prepared.size(); ++i) {
        std::string entry = prepared[i];
        if (!entry.empty() && entry.back() == '\n')
            entry.pop_back();
        const std::string stripped = pyStrip(entry);
        if (stripped.empty() || stripped[0] == '#' || stripped[0] == '$')
            continue;
        std::vector<std::string> f;
        size_t start = 0;
        for (;;) {
            const size_t tab = entry.find('\t', start);
            f.push_back(entry.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if ((f[1] == "TRUE") != (f[0].rfind(".", 0) == 0)) {
            // `assert domain_specified == initial_dot`, turned into LoadError (Python also warns
            // "http.cookiejar bug!" with the assertion's traceback; not imitated)
            throw CookieLoadFailure{"invalid Netscape format cookies file " + pyRepr(path) + ": " +
                                    pyRepr(entry)};
        }
        Cookie cookie;
        cookie.domain = f[0];
        cookie.path = f[2];
        cookie.secure = f[3] == "TRUE";
        cookie.expires = expiryOf(f[4]);
        cookie.name = f[5];
        cookie.value = f[6];
        if (cookie.name.empty()) {
            cookie.name = f[6];
            cookie.value.reset();
        }
        // YoutubeDLCookieJar.load, :1399-1403: an expiry of 0 is a session cookie too
        if (cookie.expires && *cookie.expires == 0)
            cookie.expires.reset();
        jar.set(cookie);
    }
}

// --- The YouTube extractor's cookies (yt_dlp/extractor/youtube/_base.py) ------------------------

// The cookies sent to https://www.youtube.com/ (_youtube_cookies, :761-762): http.cookiejar's
// DefaultCookiePolicy passes a domain that www.youtube.com ends with (with or without its dot)
// and the path "/" (or none).
std::map<std::string, std::string> youtubeCookies(const CookieJar &jar) {
    std::map<std::string, std::string> found;
    const std::string host = ".www.youtube.com";
    for (const Cookie &cookie : jar.all()) {
        const std::string dotted =
            cookie.domain.rfind(".", 0) == 0 ? cookie.domain : "." + cookie.domain;
        const bool domainMatches =
            host.size() >= dotted.size() &&
            host.compare(host.size() - dotted.size(), dotted.size(), dotted) == 0;
        if (domainMatches && (cookie.path.empty() || cookie.path == "/"))
            found[cookie.name] = cookie.value.value_or("");
    }
    return found;
}

// urllib.parse.unquote_plus for one part of a query.
std::string unquotePlus(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && isxdigit((unsigned char)text[i + 1]) &&
                   isxdigit((unsigned char)text[i + 2])) {
            out += char(strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// urllib.parse.quote_plus: letters, digits and "_.-~" as they are, a space as "+".
std::string quotePlus(const std::string &text) {
    std::string out;
    for (const unsigned char c : text) {
        if (isalnum(c) && c < 0x80) {
            out += char(c);
        } else if (strchr("_.-~", c) && c) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            char escaped[4];
            snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

// What the YouTube extractor does with the jar before its first request (_real_initialize,
// :684-688): the request drops expired cookies (CookieJar.add_cookie_header), _initialize_pref
// (:667-676) sets PREF to the user's settings (urllib.parse.parse_qsl) with hl=en and tz=UTC
// (urlencode), _initialize_consent (:659-665) sets SOCS=CAI unless the user is signed in
// (_has_auth_cookies, :811-816) or refused consent (a SOCS not starting with CAA). The cookies set
// by YouTube's answers are not known here.
void youtubeInitialize(CookieJar &jar) {
    jar.clearExpired((long long)time(nullptr));
    auto found = youtubeCookies(jar);
    std::vector<std::pair<std::string, std::string>> pref;
    const auto setPref = [&pref](const std::string &name, const std::string &value) {
        for (auto &entry : pref) {
            if (entry.first == name) {
                entry.second = value;
                return;
            }
        }
        pref.emplace_back(name, value);
    };
    if (found.count("PREF")) {
        const std::string &query = found["PREF"];
        size_t start = 0;
        while (start <= query.size()) {
            size_t end = query.find('&', start);
            if (end == std::string::npos)
                end = query.size();
            const std::string part = query.substr(start, end - start);
            const size_t equals = part.find('=');
            if (equals != std::string::npos && equals + 1 < part.size())
                setPref(unquotePlus(part.substr(0, equals)), unquotePlus(part.substr(equals + 1)));
            start = end + 1;
        }
    }
    setPref("hl", "en");
    setPref("tz", "UTC");
    std::string encoded;
    for (const auto &[name, value] : pref)
        encoded += (encoded.empty() ? "" : "&") + quotePlus(name) + "=" + quotePlus(value);
    jar.set(Cookie{".youtube.com", "/", "PREF", encoded, false, std::nullopt});

    found = youtubeCookies(jar);
    const auto has = [&found](const char *name) {
        const auto cookie = found.find(name);
        return cookie != found.end() && !cookie->second.empty();
    };
    const bool signedIn = found.count("LOGIN_INFO") &&
                          (has("SAPISID") || has("__Secure-3PAPISID") || has("__Secure-1PAPISID"));
    const auto socs = found.find("SOCS");
    const bool refused =
        socs != found.end() && !socs->second.empty() && socs->second.rfind("CAA", 0) != 0;
    if (!signedIn && !refused)
        jar.set(Cookie{".youtube.com", "/", "SOCS", std::string("CAI"), true, std::nullopt});
}

// YoutubeDLCookieJar.save and _really_save (yt_dlp/cookies.py:1312-1352): the header, then a line
// per cookie; a session cookie's expiry is written as 0, a cookie without a value as one with an
// empty name. Written as Python writes text on Windows: "\r\n" line ends.
std::string cookieFileText(const CookieJar &jar) {
    std::string text = cookieFileHeader;
    for (const Cookie &cookie : jar.all()) {
        const std::string name = cookie.value ? cookie.name : std::string();
        const std::string value = cookie.value ? *cookie.value : cookie.name;
        text += cookie.domain + "\t" + (cookie.domain.rfind(".", 0) == 0 ? "TRUE" : "FALSE") +
                "\t" + cookie.path + "\t" + (cookie.secure ? "TRUE" : "FALSE") + "\t" +
                std::to_string(cookie.expires.value_or(0)) + "\t" + name + "\t" + value + "\n";
    }
    std::string windows;
    for (const char c : text) {
        if (c == '\n')
            windows += '\r';
        windows += c;
    }
    return windows;
}

// The frames of the exception that escapes close() when the --cookies file cannot be written, as
// yt-dlp.exe (PyInstaller) prints them: modules by their frozen names, no source lines; the line
// numbers of yt-dlp 2026.08.19 and of the bundled Python 3.13's contextlib.
std::string saveFailureText(const std::string &exception) {
    static const char *const frames[] = {
        "yt_dlp\\__main__.py\", line 17, in <module>",        // yt_dlp.main()
        "yt_dlp\\__init__.py\", line 1080, in main",          // _exit(*variadic(_real_main(argv)))
        "yt_dlp\\__init__.py\", line 982, in _real_main",     // with YoutubeDL(ydl_opts) as ydl:
        "yt_dlp\\YoutubeDL.py\", line 1061, in __exit__",     // self.close()
        "yt_dlp\\YoutubeDL.py\", line 1064, in close",        // self.save_cookies()
        "yt_dlp\\YoutubeDL.py\", line 1056, in save_cookies", // self.cookiejar.save()
        "yt_dlp\\cookies.py\", line 1350, in save", // with self.open(filename, write=True)
        "contextlib.py\", line 141, in __enter__",  // return next(self.gen)
        "yt_dlp\\cookies.py\", line 1305, in open", // with open(file, 'w' ...) as f:
    };
    std::string text = "Traceback (most recent call last):\n";
    for (const char *frame : frames)
        text += std::string("  File \"") + frame + "\n";
    return text + exception + "\n[PYI-" + std::to_string(GetCurrentProcessId()) +
           ":ERROR] Failed to execute script '__main__' due to unhandled exception!\n";
}

// The call's cookies: loaded before the video's work, saved into the --cookies file when the call
// ends.
class Cookies {
public:
    Cookies(const std::vector<std::string> &options, const Json &scenario) : m_options(options) {
        const CookieOptions given = cookieOptionsOf(options);
        if (given.file)
            m_file = utf8(expandPath(wide(*given.file)));
        // An empty --cookies-from-browser is none (`if opts.cookiesfrombrowser:`, __init__.py:395).
        if (given.browser && !given.browser->empty())
            m_browser = parseBrowserChoice(*given.browser);
        if (const Json *known = scenario.find("browserProfiles"))
            m_knownProfiles = *known;
        m_rewriteSeconds = scenario.num("cookieRewriteSeconds", defaultCookieRewriteSeconds);
    }

    bool given() const { return m_file || m_browser; }

    // Loads the jar as the extractor's first look at it does; a jar that cannot be loaded ends the
    // call as yt-dlp does, the loading done and reported twice when there is a file to save into.
    void load() {
        if (!given())
            return;
        try {
            m_jar = loadAll();
        } catch (const CookieLoadFailure &failure) {
            writeAsYtDlp(stderr, "ERROR: " + failure.message + "\n");
            if (m_file) {
                try {
                    loadAll();
                } catch (const CookieLoadFailure &again) {
                    writeAsYtDlp(stderr, "ERROR: " + again.message + "\n");
                }
            }
            ExitProcess(1);
        }
        youtubeInitialize(*m_jar);
    }

    // Ends the call: the jar is saved into the --cookies file first (truncated, then written a
    // while later); a file that cannot be written ends the call with yt-dlp.exe's traceback,
    // exit 1.
    [[noreturn]] void close(int exitCode) {
        if (m_jar && m_file) {
            const std::wstring path = wide(*m_file);
            DWORD attributes = GetFileAttributesW(path.c_str());
            // A new file in a folder without write bits: wine shows the folder as read-only, and
            // root, whom wine lets write there, counts as anyone else (as for --update-to).
            if (attributes == INVALID_FILE_ATTRIBUTES && !folderOf(path).empty()) {
                const DWORD folder = GetFileAttributesW(folderOf(path).c_str());
                if (folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY))
                    attributes = folder & FILE_ATTRIBUTE_READONLY ? FILE_ATTRIBUTE_READONLY
                                                                  : INVALID_FILE_ATTRIBUTES;
            }
            // Python's open(FILE, "w"): _wopen with O_CREAT | O_TRUNC, shared for reading and
            // writing. A read-only file (wine shows one without write bits so) refuses it.
            HANDLE file = INVALID_HANDLE_VALUE;
            DWORD error = ERROR_ACCESS_DENIED;
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) {
                file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
                error = GetLastError();
            }
            if (file == INVALID_HANDLE_VALUE) {
                // The C runtime's errno for the Windows error, and Python's exception for it.
                std::string exception = "PermissionError: [Errno 13] Permission denied: ";
                if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                    exception = "FileNotFoundError: [Errno 2] No such file or directory: ";
                else if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
                    exception = "OSError: [Errno 22] Invalid argument: ";
                writeOut(stderr, saveFailureText(exception + pyRepr(*m_file)));
                ExitProcess(1);
            }
            if (m_rewriteSeconds > 0)
                Sleep(DWORD(m_rewriteSeconds * 1000));
            const std::string text = cookieFileText(*m_jar);
            DWORD written = 0;
            WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
            CloseHandle(file);
        }
        ExitProcess(UINT(exitCode));
    }

private:
    // load_cookies, yt_dlp/cookies.py:93-113: the browser's cookies, then the file's, merged
    // (_merge_cookie_jars, :1141-1148).
    CookieJar loadAll() {
        CookieJar jar;
        if (m_browser) {
            for (const Cookie &cookie :
                 extractBrowserCookies(m_options, *m_browser, m_knownProfiles).all())
                jar.set(cookie);
        }
        if (m_file)
            loadCookieFile(*m_file, jar);
        return jar;
    }

    std::vector<std::string> m_options;
    std::optional<std::string> m_file;
    std::optional<BrowserChoice> m_browser;
    Json m_knownProfiles;
    double m_rewriteSeconds = defaultCookieRewriteSeconds;
    std::optional<CookieJar> m_jar;
};

Cookies *callCookies = nullptr;

// Ends a media call: its cookies saved first, as yt-dlp's close() does.
[[noreturn]] void endCall(int exitCode) {
    if (callCookies)
        callCookies->close(exitCode);
    ExitProcess(UINT(exitCode));
}

// --- The calls ----------------------------------------------------------------------------------

const std::wstring logName = L"yt-dlp.log";
const std::wstring kindsLogName = L"yt-dlp.kinds.log";

// Appends the call to both logs, under a lock on the first so that side-by-side calls count
// right; returns how many calls of this kind came before it. An update call in a tools folder that
// cannot be written goes unlogged, as the update then fails for want of that folder anyway.
int logCall(const std::vector<std::string> &argv, const std::string &kind) {
    const HANDLE log =
        CreateFileW(beside(logName).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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

Json readScenario() {
    std::string text;
    if (!readFile(beside(L"yt-dlp.scenario.json"), text))
        return Json{};
    try {
        return JsonReader(text).document();
    } catch (const std::exception &e) {
        fail(99, std::string("yt-dlp.scenario.json: ") + e.what());
    }
}

Json actionFor(const Json &scenario, const std::string &kind, int earlier) {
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
        return windowsPath(wide(trimmed(named)));
    if (const wchar_t *env = _wgetenv(L"TESSARO_SOURCE_DIR"))
        return windowsPath(env);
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

// --- Refusals and the video's facts -------------------------------------------------------------

// YouTube's bot check without cookies when the action requires them, and a "failure" replaced by
// what the real yt-dlp prints for it and its exit code: the sample of yt-dlp-failures.json, found
// at the scenario's "failuresFile" (a Windows path, a Unix path under wine, or one relative to the
// source folder), else at tests\support\fixtures\yt-dlp-failures.json in the source folder.
// fromSample says that the action is such a sample: yt-dlp's report_error wrote its text.
Json performedAction(const Json &scenario, Json action, const std::vector<std::string> &options,
                     bool &fromSample) {
    fromSample = false;
    const CookieOptions cookies = cookieOptionsOf(options);
    if (action.flag("requiresCookies") && !cookies.file &&
        !(cookies.browser && !cookies.browser->empty())) {
        Json botCheck;
        botCheck.kind = Json::Kind::object;
        Json name;
        name.kind = Json::Kind::string;
        name.string = "bot-check";
        botCheck.members.emplace_back("failure", name);
        action = botCheck;
    }
    if (!action.has("failure"))
        return action;
    std::wstring path = windowsPath(
        wide(scenario.text("failuresFile", "tests\\support\\fixtures\\yt-dlp-failures.json")));
    if (!isAbsolute(path))
        path = sourceFolder() + L"\\" + path;
    std::string text;
    if (!readFile(path, text))
        fail(99, "cannot read the failure samples " + utf8(path));
    Json samples;
    try {
        samples = JsonReader(text).document();
    } catch (const std::exception &e) {
        fail(99, utf8(path) + ": " + e.what());
    }
    const std::string name = action.text("failure");
    const Json *list = samples.find("samples");
    const Json *sample = list ? list->find(name) : nullptr;
    if (!sample)
        fail(99, "no failure sample \"" + name + "\" in " + utf8(path));
    Json performed;
    performed.kind = Json::Kind::object;
    if (const Json *stderrText = sample->find("stderr"))
        performed.members.emplace_back("stderr", *stderrText);
    if (const Json *exitCode = sample->find("exitCode"))
        performed.members.emplace_back("exitCode", *exitCode);
    fromSample = true;
    return performed;
}

// A number as Python's json writes a float: the shortest text that reads back the same, with ".0"
// when it is whole.
std::string pythonFloat(double value) {
    char text[40];
    for (int precision = 1; precision <= 17; ++precision) {
        snprintf(text, sizeof text, "%.*g", precision, value);
        if (strtod(text, nullptr) == value)
            break;
    }
    std::string out = text;
    if (out.find_first_of(".eninf") == std::string::npos)
        out += ".0";
    return out;
}

// JSON as Python's json.dump(..., ensure_ascii=False) writes it: ", " and ": " between items.
std::string jsonText(const Json &value) {
    switch (value.kind) {
    case Json::Kind::null:
        return "null";
    case Json::Kind::boolean:
        return value.boolean ? "true" : "false";
    case Json::Kind::number:
        if (value.number == double((long long)value.number))
            return std::to_string((long long)value.number);
        return pythonFloat(value.number);
    case Json::Kind::string: {
        const std::string quoted = jsonArray({value.string});
        return quoted.substr(1, quoted.size() - 2);
    }
    case Json::Kind::array: {
        std::string out = "[";
        for (size_t i = 0; i < value.items.size(); ++i)
            out += (i ? ", " : "") + jsonText(value.items[i]);
        return out + "]";
    }
    case Json::Kind::object: {
        std::string out = "{";
        for (size_t i = 0; i < value.members.size(); ++i) {
            Json name;
            name.kind = Json::Kind::string;
            name.string = value.members[i].first;
            out += (i ? ", " : "") + jsonText(name) + ": " + jsonText(value.members[i].second);
        }
        return out + "}";
    }
    }
    return "null";
}

// The duration that ffprobe.exe beside the fake (the program's own) reads from a media file, as
// the Linux fake asks Debian's; nothing without one.
std::optional<double> mediaDuration(const std::wstring &media) {
    const std::wstring ffprobe = beside(L"ffprobe.exe");
    if (!exists(ffprobe))
        return std::nullopt;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        return std::nullopt;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    const HANDLE nothing =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = writeEnd;
    startup.hStdError = nothing;
    std::wstring command = L"\"" + ffprobe +
                           L"\" -v error -show_entries format=duration -of "
                           L"default=noprint_wrappers=1:nokey=1 \"" +
                           media + L"\"";
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(ffprobe.c_str(), command.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
            output.append(buffer, read);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    if (nothing != INVALID_HANDLE_VALUE)
        CloseHandle(nothing);
    const std::string number = trimmed(output);
    char *end = nullptr;
    const double duration = strtod(number.c_str(), &end);
    if (number.empty() || *end != '\0')
        return std::nullopt;
    return duration;
}

// The metadata call for a video that stands for a media file ("video": a Windows path, a Unix path
// under wine, or one relative to the source folder): metadata.info.json in the --output folder with
// the id of the watch address, the title (the action's, else the file's stem), the duration (the
// action's "duration", else ffprobe.exe's beside the fake, else null), the chapters of
// VIDEO.chapters.json beside it (null without one, as yt-dlp writes for a video without chapters)
// and empty subtitle tables, as the Linux fake writes it.
void writeInfoJson(const Json &action, const std::string &tmpl,
                   const std::vector<std::string> &argv) {
    std::wstring media = windowsPath(wide(action.text("video")));
    if (!isAbsolute(media))
        media = sourceFolder() + L"\\" + media;
    Json chapters;
    std::string chaptersText;
    if (readFile(media + L".chapters.json", chaptersText)) {
        try {
            chapters = JsonReader(chaptersText).document();
        } catch (const std::exception &e) {
            fail(99, utf8(media) + ".chapters.json: " + e.what());
        }
    }
    std::string address;
    for (size_t i = 0; i + 1 < argv.size(); ++i) {
        if (argv[i] == "--") {
            address = argv[i + 1];
            break;
        }
    }
    // [?&]v=([A-Za-z0-9_-]{11})
    std::string id = "NA";
    for (size_t at = address.find("v="); at != std::string::npos; at = address.find("v=", at + 1)) {
        if (at == 0 || (address[at - 1] != '?' && address[at - 1] != '&'))
            continue;
        const std::string candidate = address.substr(at + 2, 11);
        if (candidate.size() == 11 &&
            candidate.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "0123456789_-") == std::string::npos) {
            id = candidate;
            break;
        }
    }
    std::wstring stem = media.substr(media.find_last_of(L"\\/") + 1);
    if (const size_t dot = stem.find_last_of(L'.'); dot != std::wstring::npos && dot > 0)
        stem = stem.substr(0, dot);
    std::optional<double> duration;
    if (const Json *given = action.find("duration"); given && given->kind == Json::Kind::number)
        duration = given->number;
    else
        duration = mediaDuration(media);
    Json title;
    title.kind = Json::Kind::string;
    title.string = action.text("title", utf8(stem));
    Json idValue;
    idValue.kind = Json::Kind::string;
    idValue.string = id;
    const std::string text = "{\"id\": " + jsonText(idValue) + ", \"title\": " + jsonText(title) +
                             ", \"duration\": " + (duration ? pythonFloat(*duration) : "null") +
                             ", \"chapters\": " + jsonText(chapters) +
                             ", \"subtitles\": {}, \"automatic_captions\": {}}";
    const std::wstring folder = folderOf(wide(expand(tmpl, {})));
    makeFolders(folder);
    writeFile(folder.empty() ? L"metadata.info.json" : folder + L"\\metadata.info.json", text);
}

// --print-to-file [WHEN:]TEMPLATE FILE appends the expanded template to FILE (itself an output
// template) before the download, with Windows' line ending, after saying so on standard output.
// The only field known is the action's "title"; without one nothing is written.
// "video" (the default) prints once per downloaded format ("bv/b,ba/b": twice), the other moments
// once; a word that is not a moment stays part of the template.
void printToFiles(const std::vector<std::string> &options, const Json &action) {
    if (!action.has("title"))
        return;
    static const char *const moments[] = {"pre_process", "after_filter", "video",
                                          "before_dl",   "post_process", "after_move",
                                          "after_video", "playlist"};
    const std::string *selector = optionValue(options, "--format", "-f");
    const int formats = selector ? int(std::count(selector->begin(), selector->end(), ',')) + 1 : 1;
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
            writeFile(wide(file), expand(tmpl, {{"title", action.text("title")}}) + "\r\n", L"ab");
        }
    }
}

// A call that hangs is a download killed on its way: its files stay under ".part" names, and its
// cookies are not saved. Any other ends as endCall() ends it. A failure sample's text is written
// as yt-dlp writes it (writeAsYtDlp); the action's own "stderr" as it always was.
[[noreturn]] void finish(const Json &action, const std::string &tmpl, bool sampleText = false) {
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
    if (sampleText)
        writeAsYtDlp(stderr, action.text("stderr"));
    else
        writeOut(stderr, action.text("stderr"));
    if (action.flag("hang")) {
        for (;;)
            Sleep(INFINITE);
    }
    if (const double delay = action.num("delaySeconds"); delay > 0)
        Sleep(DWORD(delay * 1000));
    endCall(int(action.num("exitCode")));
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
    // --cookies-from-browser is checked with the other options, before anything is done.
    if (const auto browser = cookieOptionsOf(options).browser; browser && !browser->empty())
        parseBrowserChoice(*browser);

    // The version query changes nothing and is not a call of the program's work: not logged.
    if (hasOption(options, "--version")) {
        writeOut(stdout, installedVersion() + "\n");
        return 0;
    }
    if (hasOption(options, "--update-to"))
        selfUpdate(actionFor(readScenario(), "update", logCall(argv, "update")));

    const std::string kind = kindOf(options);
    const int earlier = logCall(argv, kind);
    const Json scenario = readScenario();
    // The cookies are loaded as the extractor starts, before anything else is done for the video.
    Cookies cookies(options, scenario);
    callCookies = &cookies;
    cookies.load();
    bool sample = false;
    const Json action =
        performedAction(scenario, actionFor(scenario, kind, earlier), options, sample);
    const std::string *output = optionValue(options, "--output", "-o");
    const std::string tmpl = output ? *output : "%(title)s [%(id)s].%(ext)s";
    // A live stream is skipped by "--match-filter !is_live": the call succeeds with no files.
    const std::string *filter = optionValue(options, "--match-filter", "--match-filter");
    if (action.flag("live") && filter && filter->find("!is_live") != std::string::npos) {
        writeOut(stdout, "[download] " + action.text("title", "NA") +
                             " does not pass filter (!is_live), skipping ..\n");
        endCall(0);
    }
    printToFiles(options, action);
    if (kind == "metadata" && action.has("video"))
        writeInfoJson(action, tmpl, argv);
    finish(action, tmpl, sample);
}
