// The one object that runs yt-dlp, against the fake (which loads and rewrites a cookies file as
// yt-dlp does): the user's cookies file is only ever read, whatever its mode and however many
// calls run at once; a refusal comes back with its kind; and the browsers offered for cookies are
// those where yt-dlp would find a cookie database.
#include "fake_tools.h"
#include "test_support.h"

#include "services/ytdlp/cookie_source.h"
#include "services/ytdlp/yt_dlp.h"
#include "services/ytdlp/yt_dlp_trouble.h"
#include "support/failures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

const QByteArray netscapeCookies =
    "# Netscape HTTP Cookie File\n"
    ".youtube.com\tTRUE\t/\tTRUE\t2000000000\tLOGIN_INFO\tsecret-value\n";

const QStringList watch{u"--"_s, u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s};

QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestYtDlp : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeTools> m_fake;
    std::unique_ptr<QTemporaryDir> m_temp;

    [[nodiscard]] QStringList cookieCopiesLeft() const {
        return QDir(m_temp->path()).entryList({u"tessaro-cookies-*"_s}, QDir::AllEntries);
    }

    [[nodiscard]] QString userCookies(const QByteArray &content,
                                      QFileDevice::Permissions mode) const {
        const QString path = m_fake->rootDirectory() + u"/my cookies.txt"_s;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        file.close();
        file.setPermissions(mode);
        return path;
    }

private Q_SLOTS:
    void init() {
        m_fake = std::make_unique<test::FakeTools>();
        QVERIFY(m_fake->isValid());
        // The private copies live in the temporary folder: one of the test's own.
        m_temp = std::make_unique<QTemporaryDir>();
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    }
    void cleanup() {
        m_fake.reset();
        m_temp.reset();
    }

    // yt-dlp rewrites the cookies file it is given when it ends (truncated, then written), and a
    // read-only one makes the call fail after its work. Each call gets a private copy instead:
    // the user's file keeps its content and mode, and the copy is gone afterwards.
    void cookiesFileIsOnlyRead_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addRow("writable") << false;
        QTest::addRow("read-only") << true;
    }
    void cookiesFileIsOnlyRead() {
        QFETCH(bool, readOnly);
        const QFileDevice::Permissions mode =
            readOnly ? QFileDevice::ReadOwner : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QString file = userCookies(netscapeCookies, mode);
        QVERIFY(!file.isEmpty());
        m_fake->setScenario(QJsonObject{{u"metadata"_s, QJsonObject{{u"requiresCookies"_s, true}}},
                                        {u"cookieRewriteSeconds"_s, 0.05}});
        YtDlp ytDlp(m_fake->tools());
        ytDlp.setCookies(CookieSource::fromFile(file));
        const auto outcome = test::runTask(ytDlp.run(
            YtDlpCall::listing, QStringList{u"--skip-download"_s, u"--write-info-json"_s} + watch));
        QVERIFY(!outcome.error);
        QVERIFY2(outcome.value->succeeded(), qPrintable(outcome.value->output.stderrText));

        const QStringList call = m_fake->calls().last();
        const qsizetype at = call.indexOf(u"--cookies"_s);
        QVERIFY(at >= 0);
        QVERIFY(call.at(at + 1) != QDir::toNativeSeparators(file));
        QCOMPARE(contentOf(file), netscapeCookies);
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                 mode);
        QCOMPARE(cookieCopiesLeft(), QStringList());
    }

    // Two calls at once (the video's facts and a picture's stream address do that): each reads
    // a whole file, never one that the other call's end has just emptied.
    void callsSideBySideReadWholeCookies() {
        const QString file =
            userCookies(netscapeCookies, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_fake->setScenario(QJsonObject{
            {u"metadata"_s, QJsonObject{{u"requiresCookies"_s, true}}},
            {u"url"_s, QJsonObject{{u"requiresCookies"_s, true},
                                   {u"delaySeconds"_s, 0.3},
                                   {u"stdout"_s, QJsonArray{u"https://media.example/v"_s}}}},
            {u"cookieRewriteSeconds"_s, 1.0}});
        YtDlp ytDlp(m_fake->tools());
        ytDlp.setCookies(CookieSource::fromFile(file));
        // The listing ends first and spends a second rewriting its file; the address call,
        // started beside it, ends within that second.
        auto both = [&ytDlp]() -> QCoro::Task<QList<YtDlpResult>> {
            QCoro::Task<YtDlpResult> listing =
                ytDlp.run(YtDlpCall::listing,
                          QStringList{u"--skip-download"_s, u"--write-info-json"_s} + watch);
            QCoro::Task<YtDlpResult> address =
                ytDlp.run(YtDlpCall::streamAddress, QStringList{u"-g"_s} + watch);
            QList<YtDlpResult> results;
            results << co_await std::move(listing);
            results << co_await std::move(address);
            co_return results;
        };
        const auto outcome = test::runTask(both());
        QVERIFY(!outcome.error);
        for (const YtDlpResult &result : *outcome.value)
            QVERIFY2(result.succeeded(), qPrintable(result.output.stderrText));
        QCOMPARE(contentOf(file), netscapeCookies);
        QCOMPARE(cookieCopiesLeft(), QStringList());
    }

    // yt-dlp quotes a cookies line it cannot read; the secret in it is not kept.
    void cookieLinesAreNotKept() {
        const QString file = userCookies(netscapeCookies + "broken\tline\tsecret-in-a-bad-line\n",
                                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_fake->setScenario(QJsonObject{{u"metadata"_s, QJsonObject{{u"exitCode"_s, 1}}}});
        YtDlp ytDlp(m_fake->tools());
        ytDlp.setCookies(CookieSource::fromFile(file));
        const auto outcome = test::runTask(ytDlp.run(
            YtDlpCall::listing, QStringList{u"--skip-download"_s, u"--write-info-json"_s} + watch));
        QVERIFY(!outcome.error);
        const QString printed = outcome.value->output.stderrText;
        QVERIFY2(printed.contains(u"skipping cookie file entry"_s), qPrintable(printed));
        QVERIFY2(!printed.contains(u"secret-in-a-bad-line"_s), qPrintable(printed));
    }

    // A cookies file that cannot be read stops the call before yt-dlp runs; one that yt-dlp
    // refuses (JSON) comes back as yt-dlp says it. Both are the same kind.
    void unusableCookiesFile_data() {
        QTest::addColumn<QByteArray>("content"); // none: no such file
        QTest::addRow("missing") << QByteArray();
        QTest::addRow("JSON") << QByteArray(R"([{"domain": ".youtube.com", "name": "SID"}])");
    }
    void unusableCookiesFile() {
        QFETCH(QByteArray, content);
        const QString file = content.isNull() ? m_fake->rootDirectory() + u"/gone.txt"_s
                                              : userCookies(content, QFileDevice::ReadOwner);
        m_fake->setScenario(QJsonObject{{u"download"_s, QJsonObject{}}});
        YtDlp ytDlp(m_fake->tools());
        ytDlp.setCookies(CookieSource::fromFile(file));
        const auto outcome = test::runTask([&ytDlp]() -> QCoro::Task<int> {
            QCoro::Task<YtDlpResult> running = ytDlp.run(YtDlpCall::download, watch);
            const YtDlpResult result = co_await std::move(running);
            result.requireSuccess(u"Download failed"_s);
            co_return 0;
        }());
        QVERIFY(outcome.error);
        const std::optional<YtDlpTrouble> trouble = ytDlpTroubleOf(outcome.error);
        QVERIFY(trouble);
        QCOMPARE(trouble->call, YtDlpCall::download);
        QCOMPARE(name(trouble->refusal.kind), u"cookiesFileUnusable"_s);
        QCOMPARE(m_fake->calls().size(), content.isNull() ? 0 : 1);
        QCOMPARE(cookieCopiesLeft(), QStringList());
    }

    // What yt-dlp printed is read once, in the call: the failure carries its kind and the
    // browser whose cookies the call read.
    void refusalComesWithTheFailure() {
        m_fake->setScenario(QJsonObject{{u"url"_s, QJsonObject{{u"failure"_s, u"session-limit"_s}}},
                                        {u"browserProfiles"_s, QJsonArray{u"firefox"_s}}});
        YtDlp ytDlp(m_fake->tools());
        ytDlp.setCookies(CookieSource::fromBrowser(u"firefox"_s));
        const auto outcome =
            test::runTask(ytDlp.run(YtDlpCall::streamAddress, QStringList{u"-g"_s} + watch));
        QVERIFY(!outcome.error);
        QVERIFY(!outcome.value->succeeded());
        QCOMPARE(name(outcome.value->refusal.kind), u"sessionLimit"_s);
        QCOMPARE(outcome.value->refusal.browser, u"firefox"_s);
        try {
            outcome.value->requireSuccess(u"Unable to find the video's stream."_s);
            QFAIL("no failure");
        } catch (const YtDlpFailure &failure) {
            QCOMPARE(failure.refusal().kind, YtDlpRefusal::sessionLimit);
            QVERIFY(failure.message().contains(u"rate-limited"_s));
        }
    }

    // The browsers offered first are those where yt-dlp finds a cookie database, by the places
    // yt-dlp looks in: a profile folder without one does not count, nor a snap folder of Chromium,
    // which yt-dlp never reads; Firefox's newer XDG folder does.
    void browsersWithCookies_data() {
        QTest::addColumn<QStringList>("files"); // below the home folder
        QTest::addColumn<QStringList>("found");
        QTest::addRow("none") << QStringList() << QStringList();
        QTest::addRow("firefox profile without cookies")
            << QStringList{u".mozilla/firefox/ab12.default/prefs.js"_s} << QStringList();
        QTest::addRow("firefox") << QStringList{u".mozilla/firefox/ab12.default/cookies.sqlite"_s}
                                 << QStringList{u"firefox"_s};
        QTest::addRow("firefox in the XDG folder")
            << QStringList{u".config/mozilla/firefox/Profiles/x.default/cookies.sqlite"_s}
            << QStringList{u"firefox"_s};
        QTest::addRow("chromium as a snap")
            << QStringList{u"snap/chromium/common/chromium/Default/Cookies"_s} << QStringList();
        QTest::addRow("chrome and opera")
            << QStringList{u".config/google-chrome/Profile 1/Network/Cookies"_s,
                           u".config/opera/Cookies"_s}
            << QStringList{u"chrome"_s, u"opera"_s};
    }
    void browsersWithCookies() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, found);
        const QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        for (const QString &file : files) {
            QVERIFY(QDir(home.path()).mkpath(QFileInfo(file).path()));
            QFile made(home.filePath(file));
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        QStringList installed;
        for (const CookieBrowser &browser : cookieBrowsers()) {
            if (browser.installed)
                installed << browser.name;
        }
        qputenv("HOME", oldHome);
        if (!oldConfig.isNull())
            qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(installed, found);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestYtDlp)
#include "test_yt_dlp.moc"
