// The real yt-dlp (its own sources at a release, run with python3), offline, in the tools folder
// in place of the fake: it parses every option the program passes (an option it does not know
// ends the call with its usage and exit status 2, which a fake can hide), loads and rewrites
// cookies files, looks for browsers' cookie databases, and fails on the network as a user without
// a connection sees it. Each kind of call the program makes is accepted, and each failure gets
// our sentence.
//
// The sources come from TESSARO_REAL_YT_DLP (the release's source tarball; by default
// ../shared/yt-dlp/yt-dlp-*-src.tar.xz beside the checkout). Without them the tests are skipped
// with one line, unless TESSARO_REQUIRE_REAL_YT_DLP=1 (CI).
#include "fake_tools.h"
#include "test_support.h"

#include "domain/clip_request.h"
#include "services/pipeline/clip_pipeline.h"
#include "services/pipeline/clip_subtitles.h"
#include "services/pipeline/frame_grabber.h"
#include "services/tools/tool_inventory.h"
#include "services/tools/tool_readiness.h"
#include "services/ytdlp/subtitle_catalog.h"
#include "services/ytdlp/yt_dlp.h"
#include "services/ytdlp/yt_dlp_trouble.h"
#include "services/ytdlp/yt_dlp_updater.h"
#include "support/failures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

const QString watchUrl = u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s;

QString sourceTarball() {
    const QString given = qEnvironmentVariable("TESSARO_REAL_YT_DLP");
    if (!given.isEmpty())
        return given;
    const QDir shared(qEnvironmentVariable("TESSARO_SOURCE_DIR") + u"/../shared/yt-dlp"_s);
    const QStringList found = shared.entryList({u"yt-dlp-*-src.tar.xz"_s}, QDir::Files);
    return found.isEmpty() ? QString() : shared.filePath(found.last());
}

// What a failure of a yt-dlp call says: its kind's name, or what else it was.
QString troubleOf(const std::exception_ptr &failure) {
    if (const std::optional<YtDlpRefusalNote> refusal = ytDlpRefusalOf(failure))
        return name(refusal->kind);
    return failure ? u"not a yt-dlp failure: "_s + errorText(failure) : u"no failure"_s;
}

// The failure a task ends with; none when it ends well.
struct Ended {
    std::exception_ptr failure;
};
template <typename T> QCoro::Task<Ended> failureOf(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Ended{std::current_exception()};
    }
    co_return Ended{};
}

// A call that yt-dlp ended with an error fails.
QCoro::Task<int> succeeded(QCoro::Task<YtDlpResult> call) {
    const YtDlpResult result = co_await std::move(call);
    result.requireSuccess(u"yt-dlp failed"_s);
    co_return 0;
}

} // namespace

class TestRealYtDlp : public QObject {
    Q_OBJECT

    QTemporaryDir m_sources;
    std::unique_ptr<test::FakeTools> m_tools;
    QString m_version;

    [[nodiscard]] std::shared_ptr<YtDlp> ytDlp() const {
        return std::make_shared<YtDlp>(m_tools->tools());
    }

private Q_SLOTS:
    void initTestCase() {
        const QString tarball = sourceTarball();
        if (tarball.isEmpty() || !QFile::exists(tarball)) {
            if (qEnvironmentVariable("TESSARO_REQUIRE_REAL_YT_DLP") == u"1"_s)
                QFAIL("yt-dlp's sources are missing (TESSARO_REAL_YT_DLP or ../shared/yt-dlp)");
            QSKIP("yt-dlp's sources are not here (../shared/yt-dlp): the real yt-dlp is not run");
        }
        QVERIFY(m_sources.isValid());
        QProcess tar;
        tar.start(u"tar"_s, {u"-C"_s, m_sources.path(), u"-xJf"_s, tarball});
        QVERIFY(tar.waitForFinished(120000) && tar.exitCode() == 0);
        m_version = QFileInfo(tarball).fileName().section(u'-', 2, 2);
    }

    void init() {
        m_tools = std::make_unique<test::FakeTools>();
        QVERIFY(m_tools->isValid());
        // The real one in the fake's place.
        const QString script = m_tools->tools().executable(u"yt-dlp"_s);
        QFile::remove(script);
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nPYTHONPATH='" + QFile::encodeName(m_sources.path()) +
                   "' exec python3 -m yt_dlp \"$@\"\n");
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
    void cleanup() { m_tools.reset(); }

    // The version as the tools list and the readiness check read it; the readiness check also
    // passes every option our calls start with.
    void versionAndOurOptionsAreAccepted() {
        const auto inventory = std::make_shared<ToolInventory>(m_tools->tools());
        const auto status = test::runTask(inventory->check(u"yt-dlp"_s), 60000);
        QVERIFY(status.value);
        QVERIFY2(status.value->isAvailable(), qPrintable(status.value->problem));
        QCOMPARE(status.value->version, m_version);
        const auto readiness = test::runTask(checkToolReadiness(inventory, {}), 60000);
        QVERIFY(readiness.value);
        QVERIFY2(!readiness.value->unusable.contains(u"yt-dlp"_s),
                 qPrintable(readiness.value->unusable.join(u", "_s)));
    }

    // Every call that reaches YouTube is accepted as the program makes it (no usage error) and,
    // offline, fails as having no connection, with our sentence. The user's cookies go as the
    // real yt-dlp takes them: a cookies file (read-only too) is read from its private copy and
    // the user's file is left as it was; a file yt-dlp refuses and a browser without a cookie
    // database get their own sentences. (Side by side: each refused name costs seconds.)
    void eachCallAsTheRealYtDlpTakesIt() {
        const QTemporaryDir out;
        const auto clip = std::make_shared<const ClipRequest>(
            u"dQw4w9WgXcQ"_s, watchUrl, out.path(), 10, 20, true,
            SubtitleTrackList{{u"en"_s, u"English"_s, SubtitleKind::manual}}, VideoQuality::p720);
        const QByteArray netscape = "# Netscape HTTP Cookie File\n"
                                    ".youtube.com\tTRUE\t/\tTRUE\t2000000000\tSID\tsecret\n";
        const QByteArray json = R"([{"domain": ".youtube.com"}])";
        const auto cookiesFile = [this](const QString &name, const QByteArray &content,
                                        bool readOnly) {
            const QString path = m_tools->rootDirectory() + u'/' + name;
            QFile made(path);
            if (made.open(QIODevice::WriteOnly))
                made.write(content);
            made.close();
            if (readOnly)
                made.setPermissions(QFileDevice::ReadOwner);
            return path;
        };
        const QString plainFile = cookiesFile(u"cookies.txt"_s, netscape, false);
        const QString readOnlyFile = cookiesFile(u"read-only.txt"_s, netscape, true);
        const QString jsonFile = cookiesFile(u"cookies.json"_s, json, false);

        // Browsers are looked for in a home of the test's own, which has none.
        const QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + u"/.config"_s));

        struct Case {
            const char *name;
            QString refusal;
            std::shared_ptr<void> keep; // what the call runs on
            QCoro::Task<Ended> call;
        };
        std::vector<Case> cases;
        const auto withCookies = [this](const CookieSource &cookies) {
            const std::shared_ptr<YtDlp> ytDlp = this->ytDlp();
            ytDlp->setCookies(cookies);
            return ytDlp;
        };
        {
            const auto pipeline =
                std::make_shared<ClipPipeline>(ytDlp(), m_tools->rootDirectory() + u"/cache"_s);
            cases.push_back(
                {"download", u"noConnection"_s, pipeline, failureOf(pipeline->run(clip, {}))});
        }
        {
            const std::shared_ptr<YtDlp> ytDlp = this->ytDlp();
            const QStringList arguments =
                subtitleArguments(*clip, out.path(), false, clip->subtitleTracks());
            cases.push_back({"subtitle pass", u"noConnection"_s, ytDlp,
                             failureOf(succeeded(ytDlp->run(YtDlpCall::subtitlePass, arguments)))});
        }
        {
            const auto grabber =
                std::make_shared<FrameGrabber>(ytDlp(), std::make_shared<SourceCache>(out.path()));
            cases.push_back({"stream address", u"noConnection"_s, grabber,
                             failureOf(grabber->streamUrl(watchUrl))});
        }
        const std::vector<std::tuple<const char *, CookieSource, QString>> listings{
            {"listing", {}, u"noConnection"_s},
            {"listing with a cookies file", CookieSource::fromFile(plainFile), u"noConnection"_s},
            {"listing with a read-only cookies file", CookieSource::fromFile(readOnlyFile),
             u"noConnection"_s},
            {"listing with a JSON cookies file", CookieSource::fromFile(jsonFile),
             u"cookiesFileUnusable"_s},
            {"listing with a browser without cookies", CookieSource::fromBrowser(u"chrome"_s),
             u"noBrowserProfile"_s},
        };
        for (const auto &[name, cookies, refusal] : listings) {
            const auto catalog = std::make_shared<SubtitleCatalog>(withCookies(cookies));
            cases.push_back({name, refusal, catalog, failureOf(catalog->loadVideo(watchUrl))});
        }

        QStringList seen;
        for (Case &each : cases) {
            const std::exception_ptr failure =
                test::runTask(std::move(each.call), 180000).value.value_or(Ended{}).failure;
            QVERIFY2(!errorText(failure).contains(u"no such option"_s),
                     qPrintable(errorText(failure)));
            seen << QString::fromLatin1(each.name) + u": "_s + troubleOf(failure);
            if (ytDlpRefusalOf(failure))
                QVERIFY2(ytDlpAdvice(failure).has_value(), each.name);
        }
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QStringList expected;
        for (const Case &each : cases)
            expected << QString::fromLatin1(each.name) + u": "_s + each.refusal;
        QCOMPARE(seen, expected);
        for (const QString &file : {plainFile, readOnlyFile}) {
            QFile read(file);
            QVERIFY(read.open(QIODevice::ReadOnly));
            QCOMPARE(read.readAll(), netscape);
        }
    }

    // The update is accepted too (from sources, yt-dlp says it cannot update itself); it is
    // told as an outcome, never as an option yt-dlp did not know.
    void updateIsAccepted() {
        YtDlpUpdater updater(m_tools->tools());
        const auto update = test::runTask(updater.run(), 120000);
        QVERIFY(update.value);
        QVERIFY2(!update.value->detail.contains(u"no such option"_s),
                 qPrintable(update.value->detail));
        QVERIFY(update.value->outcome != YtDlpUpdate::Outcome::updated);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestRealYtDlp)
#include "test_real_yt_dlp.moc"
