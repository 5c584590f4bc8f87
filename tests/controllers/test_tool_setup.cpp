// What the workspace says about missing tools and how it gets them: the sentence, which
// releases serve which tools, and the whole flow against a release server of the test's own.
#include "controllers/tool_setup.h"
#include "services/tools/tool_fetcher.h"
#include "services/tools/tool_readiness.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

// Runs the setup against a temporary tools folder where small shell scripts play the tools, and
// against a local release server started once for the whole class. A test builds its own folder,
// gate and setup with install(), lets check() find what is missing, then calls getTools() and
// waits on signals or texts, because the work finishes in the event loop. The server has to be up
// before install() is called, since its address becomes the mirror that the downloads come from.
// The sentence, release table and byte count tests call functions directly and need no server.
void writeScript(const QString &path, const QByteArray &body) {
    QFile file(path);
    // A failed check in this helper marks the running test as failed but returns only from the
    // helper.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Without the execute bit the script could not be started, and the tool would count as not
    // working.
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

// Hidden files are listed too, so a leftover temporary download would show up in a comparison;
// sorting by name makes two listings of the same folder equal.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

class TestToolSetup : public QObject {
    Q_OBJECT

    QProcess m_server;
    // The folder the server hands out; initTestCase fills it before the server starts.
    QTemporaryDir m_served;
    // Ends in a slash, so a route such as "missing/" can be appended as it is and an empty route
    // means the server's root.
    QString m_base;

    // The tools folder of an install that has FFmpeg but no yt-dlp, and the setup over it, with
    // the release table under `route` of the test's server.
    struct Install {
        // The order of the members matters: tools is built from the path of folder, and on
        // destruction the setup goes first, while the gate and the folder still exist.
        QTemporaryDir folder;
        BundledTools tools{folder.path()};
        std::shared_ptr<ToolUseGate> gate = std::make_shared<ToolUseGate>();
        std::unique_ptr<ToolSetup> setup;
    };
    // Everything but yt-dlp is written as a script that prints a version, so yt-dlp is the one
    // tool check() can report.
    std::unique_ptr<Install> install(const QString &route) {
        auto made = std::make_unique<Install>();
        writeScript(made->folder.filePath(u"ffmpeg.exe"_s), "echo 'ffmpeg version 5.1.6'\n");
        writeScript(made->folder.filePath(u"ffprobe.exe"_s), "echo 'ffprobe version 5.1.6'\n");
        writeScript(made->folder.filePath(u"deno.exe"_s), "echo 'deno 2.1.0'\n");
        // Set before the setup is built, so the route applies whether it is read then or at the
        // download. The variable belongs to the process, so the next install() replaces it.
        qputenv("TESSARO_TOOLS_MIRROR", (m_base + route).toUtf8());
        made->setup = std::make_unique<ToolSetup>(
            made->tools, std::make_shared<ToolInventory>(made->tools), made->gate);
        return made;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_served.isValid());
        // A yt-dlp release the fetcher can check and run.
        const QByteArray ytDlp = "#!/bin/sh\necho 2026.12.01\n";
        QFile file(m_served.filePath(u"yt-dlp_linux"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ytDlp);
        file.close();
        QFile sums(m_served.filePath(u"SHA2-256SUMS"_s));
        QVERIFY(sums.open(QIODevice::WriteOnly));
        // The usual checksum line: the hash in hex, two spaces and the file name. It is computed
        // from the same bytes that were written above, so changing the script keeps the two in
        // step.
        sums.write(QCryptographicHash::hash(ytDlp, QCryptographicHash::Sha256).toHex() +
                   "  yt-dlp_linux\n");
        sums.close();
        // The server's error output goes straight to the test's own, which leaves standard output
        // free for the port line read below.
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // TESSARO_SOURCE_DIR must name the source tree, or the script is not found and the wait
        // below fails.
        m_server.start(u"python3"_s, {qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                                          u"/tests/support/release-server.py"_s,
                                      m_served.path()});
        // Blocks until the server has printed something; its first line is the port it listens on,
        // so no fixed port is needed.
        QVERIFY(m_server.waitForReadyRead());
        m_base = u"http://127.0.0.1:%1/"_s.arg(m_server.readLine().trimmed().toInt());
    }
    void cleanupTestCase() {
        qunsetenv("TESSARO_TOOLS_MIRROR");
        // Closing the server's standard input is the only sign to stop it gets here, so it comes
        // before the wait.
        m_server.closeWriteChannel();
        m_server.waitForFinished();
    }

    // Get tools: the missing yt-dlp comes, the sentence goes and the setup says it is ready.
    void gettingTheMissingTools() {
        auto made = install({});
        ToolSetup &setup = *made->setup;
        setup.check();
        // check() answers later, so the test polls the sentence while events run.
        QTRY_COMPARE(setup.missingText(),
                     u"yt-dlp is missing or not working, so clips cannot be made yet."_s);
        QSignalSpy ready(&setup, &ToolSetup::toolsReady);
        QStringList progress;
        // Texts are kept only while tools are being fetched, so the last one is the final progress
        // and not a state after the end.
        connect(&setup, &ToolSetup::changed, &setup, [&] {
            if (setup.isGetting() && !setup.progressText().isEmpty())
                progress << setup.progressText();
        });
        setup.getTools();
        QVERIFY(setup.isGetting());
        QTRY_COMPARE(ready.size(), 1);
        QCOMPARE(setup.missingText(), QString());
        QCOMPARE(setup.error(), QString());
        QVERIFY(!setup.isGetting());
        // The served script has 26 bytes: 10 for the "#!/bin/sh" line and 16 for the "echo
        // 2026.12.01" line, line ends included.
        QCOMPARE(progress.last(), u"Downloading yt-dlp… 26 bytes of 26 bytes"_s);
        // The release file is called yt-dlp_linux, but it is installed under the name the other
        // tools of the folder follow.
        QVERIFY(entries(made->folder.path()).contains(u"yt-dlp.exe"_s));
    }

    // Getting tools replaces files that clips run: it waits for the running use of the tools and
    // holds back new ones until it is done, as an update of yt-dlp does.
    void gettingToolsTakesTheToolsGate() {
        auto made = install({});
        ToolSetup &setup = *made->setup;
        setup.check();
        QTRY_VERIFY(setup.canGetTools());
        QVERIFY(made->gate->tryEnter()); // a clip is being made

        setup.getTools();
        QTRY_COMPARE(setup.progressText(),
                     u"Waiting for the running clip or subtitle listing to finish…"_s);
        QVERIFY(!entries(made->folder.path()).contains(u"yt-dlp.exe"_s));
        // Refused although the fetch itself is still waiting: a waiting fetch already closes the
        // gate, so a steady flow of clips cannot keep it out.
        QVERIFY(!made->gate->tryEnter()); // a clip queued now waits

        QSignalSpy ready(&setup, &ToolSetup::toolsReady);
        // Ends the one running use, which is what the fetch was waiting for; the spy is set first
        // so the signal cannot be missed.
        made->gate->leave();
        QTRY_COMPARE(ready.size(), 1);
        QCOMPARE(setup.missingText(), QString());
        // Entering works again once the fetch has given the gate back; the leave() after it
        // balances this entry.
        QVERIFY(made->gate->tryEnter());
        made->gate->leave();
    }

    // A failure is said in the row and leaves the folder as it was; a cancel says nothing and
    // leaves it as it was too.
    void aFailureOrACancelLeavesTheFolder_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("error");
        QTest::addRow("not found") << u"missing/"_s << false
                                   << u"yt-dlp could not be downloaded: the server answered with "
                                      u"HTTP error 404; try again later."_s;
        QTest::addRow("cancelled") << u"stall/"_s << true << QString();
    }
    void aFailureOrACancelLeavesTheFolder() {
        QFETCH(QString, route);
        QFETCH(bool, cancel);
        auto made = install(route);
        ToolSetup &setup = *made->setup;
        setup.check();
        QTRY_VERIFY(setup.canGetTools());
        // Listed after the check and before the fetch, so any difference later comes from the
        // fetch.
        const QStringList before = entries(made->folder.path());
        setup.getTools();
        if (cancel) {
            // Waits until the download is announced, so the cancel hits a running transfer and not
            // one that has yet to start.
            QTRY_VERIFY(setup.progressText().startsWith(u"Downloading yt-dlp… "_s));
            setup.cancel();
        }
        QTRY_VERIFY(!setup.isGetting());
        QTEST(setup.error(), "error");
        QCOMPARE(entries(made->folder.path()), before);
        // The tool is still missing and can be asked for again, so neither a failure nor a cancel
        // blocks another try.
        QVERIFY(!setup.missingText().isEmpty());
        QVERIFY(setup.canGetTools());
    }

    void missingSentence_data() {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("nothing") << QStringList() << QString();
        QTest::addRow("yt-dlp") << QStringList{u"yt-dlp"_s}
                                << u"yt-dlp is missing or not working, so clips cannot be made "
                                   u"yet."_s;
        QTest::addRow("yt-dlp and deno")
            << QStringList{u"yt-dlp"_s, u"deno"_s}
            << u"yt-dlp and Deno are missing or not working, so clips cannot be made yet."_s;
#ifndef Q_OS_WIN
        // ffmpeg and ffprobe are named once, as FFmpeg, and the user is sent to the package
        // manager; the rows are left out on Windows.
        QTest::addRow("ffmpeg and ffprobe")
            << QStringList{u"ffmpeg"_s, u"ffprobe"_s}
            << u"FFmpeg is missing or not working, so clips cannot be made yet: install ffmpeg "
               u"with your package manager."_s;
        // Tools that can be fetched come first, and FFmpeg gets a sentence of its own with "too".
        QTest::addRow("everything")
            << QStringList{u"yt-dlp"_s, u"ffmpeg"_s, u"ffprobe"_s, u"deno"_s}
            << u"yt-dlp and Deno are missing or not working, so clips cannot be made yet. "
               u"FFmpeg is missing too: install ffmpeg with your package manager."_s;
#endif
    }
    void missingSentence() {
        QFETCH(QStringList, missing);
        QTEST(ToolSetup::missingSentence(missing), "sentence");
    }

    // Only the releases that hold a missing tool are fetched.
    void releasesForTheMissingOnly() {
        // Only the labels are compared, so nothing is downloaded and the address need not exist.
        const QList<ToolRelease> table = toolReleases(u"https://mirror.example/"_s);
        const auto labels = [](const QList<ToolRelease> &releases) {
            QStringList result;
            for (const ToolRelease &release : releases)
                result << release.label;
            return result;
        };
        QCOMPARE(labels(releasesHolding({}, table)), QStringList());
        QCOMPARE(labels(releasesHolding({u"deno"_s}, table)), QStringList{u"Deno"_s});
        // Asked for as deno, yt-dlp but answered as yt-dlp, Deno: the order is that of the table.
        // The extra parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(labels(releasesHolding({u"deno"_s, u"yt-dlp"_s}, table)),
                 (QStringList{u"yt-dlp"_s, u"Deno"_s}));
    }

    // A yt-dlp that answers its version but refuses the options every call starts with (an old
    // release) counts as not working; a current one does not.
    void anOldYtDlpCountsAsNotWorking_data() {
        QTest::addColumn<bool>("old");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("old") << true
                             << u"yt-dlp is missing or not working, so clips cannot be made yet."_s;
        QTest::addRow("current") << false << QString();
    }
    void anOldYtDlpCountsAsNotWorking() {
        QFETCH(bool, old);
        QTemporaryDir tools;
        QVERIFY(tools.isValid());
        const auto script = [&](const QString &name, const QByteArray &body) {
            QFile file(tools.filePath(name + u".exe"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n" + body);
            file.close();
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        };
        // The old script looks through all its arguments and exits with 2 when it meets
        // --no-plugin-dirs; otherwise it prints its version. A check that asked only for the
        // version would therefore accept it.
        script(u"yt-dlp"_s,
               old ? "for a; do [ \"$a\" = --no-plugin-dirs ] && { echo 'yt-dlp: error: no such "
                     "option: --no-plugin-dirs' >&2; exit 2; }; done\necho 2023.03.04\n"
                   : "echo 2026.12.01\n");
        script(u"deno"_s, "echo 'deno 2.1.0'\n");
        script(u"ffmpeg"_s, "echo 'ffmpeg version 5.1.6'\n");
        script(u"ffprobe"_s, "echo 'ffprobe version 5.1.6'\n");
        const BundledTools bundled(tools.path());
        ToolSetup setup(bundled, std::make_shared<ToolInventory>(bundled),
                        std::make_shared<ToolUseGate>());
        QSignalSpy changed(&setup, &ToolSetup::changed);
        setup.check();
        // Waits for the signal and not for the sentence, because the current release expects an
        // empty sentence, which could be there before the check has finished.
        QTRY_VERIFY(!changed.isEmpty());
        QTEST(setup.missingText(), "sentence");
        QCOMPARE(setup.canGetTools(), old);
    }

    void bytesText_data() {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        // Megabytes are decimal: 12'400'000 / 1'000'000 gives 12.4.
        QTest::addRow("size known")
            << qint64(3'100'000) << qint64(12'400'000) << u"3.1 MB of 12.4 MB"_s;
        // A total of -1 means the size is not known, so the "of" part is dropped.
        QTest::addRow("size unknown") << qint64(3'100'000) << qint64(-1) << u"3.1 MB"_s;
        QTest::addRow("nothing yet") << qint64(0) << qint64(12'400'000) << u"0 bytes of 12.4 MB"_s;
    }
    void bytesText() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QTEST(ToolSetup::bytesText(received, total), "text");
    }
};

QTEST_GUILESS_MAIN(TestToolSetup)
#include "test_tool_setup.moc"
