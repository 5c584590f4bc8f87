/*
 * Holds the user's choice of where yt-dlp gets its cookies, and lists the browsers that can be
 * offered for it. A CookieSource is made from a browser name, a file path or its own saved text
 * form, and is turned into command-line arguments or back into text. Separately, cookieBrowsers
 * looks through each browser's profile folders on disk for a cookie database and puts the browsers
 * that have one first. It reads the disk afresh at each call and only checks that files exist,
 * without opening them.
 */
#include "services/ytdlp/cookie_source.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// toText writes these prefixes and fromText looks for them; changing one makes texts written
// earlier unreadable.
const QString browserPrefix = u"browser:"_s;
const QString filePrefix = u"file:"_s;

// The folders where yt-dlp looks for each browser's cookies (yt_dlp/cookies.py:
// _firefox_browser_dirs and _get_chromium_based_browser_settings of release 2026.08.19).
QStringList profileFolders(const QString &name) {
#if defined(Q_OS_WIN)
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    const QString roaming = qEnvironmentVariable("APPDATA");
    // The second folder is where Windows keeps the data of Firefox installed as an app package.
    if (name == u"firefox"_s)
        return {roaming + u"/Mozilla/Firefox/Profiles"_s,
                local + u"/Packages/Mozilla.Firefox_n80bbvh6b1yt2/LocalCache/Roaming/Mozilla/"
                        u"Firefox/Profiles"_s};
    if (name == u"chrome"_s)
        return {local + u"/Google/Chrome/User Data"_s};
    if (name == u"chromium"_s)
        return {local + u"/Chromium/User Data"_s};
    if (name == u"edge"_s)
        return {local + u"/Microsoft/Edge/User Data"_s};
    if (name == u"brave"_s)
        return {local + u"/BraveSoftware/Brave-Browser/User Data"_s};
    if (name == u"opera"_s)
        return {roaming + u"/Opera Software/Opera Stable"_s};
    if (name == u"vivaldi"_s)
        return {local + u"/Vivaldi/User Data"_s};
    if (name == u"whale"_s)
        return {local + u"/Naver/Naver Whale/User Data"_s};
    // A name without folders gives an empty list, which cookieBrowsers takes as not installed.
    return {};
#elif defined(Q_OS_MACOS)
    const QString support = QDir::homePath() + u"/Library/Application Support/"_s;
    if (name == u"firefox"_s)
        return {support + u"Firefox/Profiles"_s};
    if (name == u"chrome"_s)
        return {support + u"Google/Chrome"_s};
    if (name == u"chromium"_s)
        return {support + u"Chromium"_s};
    if (name == u"edge"_s)
        return {support + u"Microsoft Edge"_s};
    if (name == u"brave"_s)
        return {support + u"BraveSoftware/Brave-Browser"_s};
    if (name == u"opera"_s)
        return {support + u"com.operasoftware.Opera"_s};
    if (name == u"vivaldi"_s)
        return {support + u"Vivaldi"_s};
    if (name == u"whale"_s)
        return {support + u"Naver/Whale"_s};
    if (name == u"safari"_s)
        return {QDir::homePath() + u"/Library/Cookies"_s};
    return {};
#else
    // yt-dlp's own reading of XDG_CONFIG_HOME: the variable, else ~/.config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // qEnvironmentVariable gives an empty string for an unset variable too, so unset and empty
    // both fall back to ~/.config.
    if (config.isEmpty())
        config = QDir::homePath() + u"/.config"_s;
    const QString home = QDir::homePath();
    // Beside the two ordinary places, these are the private homes that Flatpak (~/.var/app) and
    // Snap (~/snap) give the browser.
    if (name == u"firefox"_s)
        return {config + u"/mozilla/firefox"_s, home + u"/.mozilla/firefox"_s,
                home + u"/.var/app/org.mozilla.firefox/config/mozilla/firefox"_s,
                home + u"/.var/app/org.mozilla.firefox/.mozilla/firefox"_s,
                home + u"/snap/firefox/common/.mozilla/firefox"_s};
    if (name == u"chrome"_s)
        return {config + u"/google-chrome"_s};
    if (name == u"chromium"_s)
        return {config + u"/chromium"_s};
    if (name == u"edge"_s)
        return {config + u"/microsoft-edge"_s};
    if (name == u"brave"_s)
        return {config + u"/BraveSoftware/Brave-Browser"_s};
    if (name == u"opera"_s)
        return {config + u"/opera"_s};
    if (name == u"vivaldi"_s)
        return {config + u"/vivaldi"_s};
    if (name == u"whale"_s)
        return {config + u"/naver-whale"_s};
    return {};
#endif
}

// Whether yt-dlp finds a cookie database in one of the browser's folders: Firefox's
// cookies.sqlite in the folder, a profile of it, or its Profiles folder; the Chromium family's
// file "Cookies", which yt-dlp looks for anywhere below (here only where those browsers keep it:
// in the folder or a profile, and in their Network folders, so that a large profile is not
// walked).
bool hasCookieDatabase(const QString &name, const QString &folder) {
    const QDir root(folder);
    if (!root.exists())
        return false;
    const bool firefox = name == u"firefox"_s;
#ifdef Q_OS_MACOS
    // Safari keeps one file directly in its folder, so it is answered before the search through
    // profiles.
    if (name == u"safari"_s)
        return QFileInfo::exists(root.filePath(u"Cookies.binarycookies"_s));
#endif
    const QStringList files = firefox ? QStringList{u"cookies.sqlite"_s}
                                      : QStringList{u"Cookies"_s, u"Network/Cookies"_s};
    // The folder itself comes first, then its direct subfolders. For Chrome this reaches
    // <folder>/Default/Network/Cookies, but nothing nested deeper than a profile's Network folder.
    QStringList places{folder};
    for (const QString &profile : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        places << root.filePath(profile);
    if (firefox) {
        // Where there is no Profiles folder, the listing is empty and adds nothing. On Windows the
        // folder passed in is already Profiles, so the loop above has found the profiles.
        const QDir profiles(root.filePath(u"Profiles"_s));
        for (const QString &profile : profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            places << profiles.filePath(profile);
    }
    for (const QString &place : places) {
        for (const QString &file : files) {
            // isFile rather than exists, so that a directory with the same name does not count.
            if (QFileInfo(QDir(place).filePath(file)).isFile())
                return true;
        }
    }
    return false;
}

} // namespace

CookieSource CookieSource::fromBrowser(QString name) {
    CookieSource source;
    // An empty name becomes Kind::none, so a browser source always has a name to pass on. The test
    // has to come before the move below, which leaves the name unspecified.
    source.m_kind = name.isEmpty() ? Kind::none : Kind::browser;
    source.m_value = std::move(name);
    return source;
}

CookieSource CookieSource::fromFile(QString path) {
    CookieSource source;
    // Same rule as for a browser: an empty path means no cookies, and it is tested before the path
    // is moved away.
    source.m_kind = path.isEmpty() ? Kind::none : Kind::file;
    source.m_value = std::move(path);
    return source;
}

QStringList CookieSource::ytDlpArguments() const {
    switch (m_kind) {
    case Kind::none:
        return {};
    case Kind::browser:
        // Option and value are separate list entries, so a value with spaces needs no quoting.
        return {u"--cookies-from-browser"_s, m_value};
    case Kind::file:
        // Only the argument gets the platform's separators; m_value keeps the path as it was
        // given, and so does toText.
        return {u"--cookies"_s, QDir::toNativeSeparators(m_value)};
    }
    return {};
}

QString CookieSource::toText() const {
    switch (m_kind) {
    case Kind::none:
        return {};
    case Kind::browser:
        return browserPrefix + m_value;
    case Kind::file:
        return filePrefix + m_value;
    }
    return {};
}

CookieSource CookieSource::fromText(const QString &text) {
    // Only the prefix is cut off, so later colons survive: "file:C:/my/cookies.txt" gives the path
    // C:/my/cookies.txt. A bare "browser:" leaves an empty name and so gives Kind::none.
    if (text.startsWith(browserPrefix))
        return fromBrowser(text.mid(browserPrefix.size()));
    if (text.startsWith(filePrefix))
        return fromFile(text.mid(filePrefix.size()));
    // Text with neither prefix, the empty text of Kind::none included, gives a default source
    // instead of an error.
    return {};
}

QList<CookieBrowser> cookieBrowsers() {
    QList<CookieBrowser> browsers{
        {u"firefox"_s, u"Firefox"_s}, {u"chrome"_s, u"Chrome"_s}, {u"chromium"_s, u"Chromium"_s},
        {u"edge"_s, u"Edge"_s},       {u"brave"_s, u"Brave"_s},   {u"opera"_s, u"Opera"_s},
        {u"vivaldi"_s, u"Vivaldi"_s}, {u"whale"_s, u"Whale"_s},
    };
#ifdef Q_OS_MACOS
    // Added only where profileFolders knows a folder for it.
    browsers.append({u"safari"_s, u"Safari"_s});
#endif
    for (CookieBrowser &browser : browsers) {
        const QStringList folders = profileFolders(browser.name);
        // One folder with a database is enough, so a browser counts as installed whichever way it
        // was packaged.
        browser.installed =
            std::any_of(folders.cbegin(), folders.cend(), [&browser](const QString &folder) {
                return hasCookieDatabase(browser.name, folder);
            });
    }
    // Stable, so each group keeps the order of the list above: with only Chromium and Vivaldi
    // found, the result starts Chromium, Vivaldi, Firefox, Chrome. Browsers that were not found
    // stay in the list, marked by installed.
    std::stable_partition(browsers.begin(), browsers.end(),
                          [](const CookieBrowser &browser) { return browser.installed; });
    return browsers;
}

} // namespace tessaro
