// Where yt-dlp takes the user's YouTube cookies from: nowhere (the default), a browser's own
// store, or a cookies file in the Netscape format. The cookies are the user's secrets: yt-dlp reads
// them where they are; the program keeps only the browser's name or the file's path.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaro {

class CookieSource {
public:
    enum class Kind { none, browser, file };

    CookieSource() = default;
    // `name` as yt-dlp spells it: "firefox", "chrome", ….
    [[nodiscard]] static CookieSource fromBrowser(QString name);
    [[nodiscard]] static CookieSource fromFile(QString path);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The browser's name or the file's path; empty for none.
    [[nodiscard]] const QString &value() const { return m_value; }

    // What every yt-dlp call that reaches YouTube appends to the common arguments: nothing,
    // "--cookies-from-browser" NAME, or "--cookies" PATH.
    [[nodiscard]] QStringList ytDlpArguments() const;

    // As stored in the preferences and passed around in QML: "", "browser:NAME" or "file:PATH".
    [[nodiscard]] QString toText() const;
    // The reverse of toText; anything else is none.
    [[nodiscard]] static CookieSource fromText(const QString &text);

    friend bool operator==(const CookieSource &, const CookieSource &) = default;

private:
    Kind m_kind = Kind::none;
    QString m_value;
};

// A browser whose cookies yt-dlp can read.
struct CookieBrowser {
    QString name;  // as yt-dlp spells it
    QString label; // as people know it
    bool installed = false;
};

// The browsers yt-dlp reads on this platform (Safari only on macOS), those where yt-dlp finds a
// cookie database on this machine first (`installed`), each group in the usual order.
[[nodiscard]] QList<CookieBrowser> cookieBrowsers();

} // namespace tessaro
