// Getting the tools from their releases, against a release server of the test's own on
// 127.0.0.1 (tests/support/release-server.py) that serves the fixtures made here: whatever goes
// wrong, the tools folder is left exactly as it was, or exactly as after a complete install.
#include "test_support.h"

#include "services/tools/tool_fetcher.h"
#include "services/tools/tool_releases.h"
#include "support/error_text.h"
#include "support/failures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/private/qzipwriter_p.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tessaro {

namespace {

// What goes wrong on the server's side, besides its routes.
enum class Trouble { none, wrongChecksum, notListed, toolFails, noMember };

// serve() stores the fixtures under these two names and writes the same names into the checksum
// files, so that a release, its file and its checksum line belong together.
const QString ytDlpFile = u"yt-dlp_linux"_s;
const QString denoFile = u"deno-x86_64-unknown-linux-gnu.zip"_s;

// The version goes into the echo line unquoted. Text with spaces or parentheses must therefore
// bring its own single quotes, as newDeno does, or the shell would read the parentheses as syntax.
QByteArray versionScript(const QByteArray &version) {
    // Any other call fails, so that a tool tried with the wrong option is not installed.
    return "#!/bin/sh\n[ \"$1\" = --version ] || exit 2\necho " + version + "\n";
}
// The new and the old script differ in content and in what they print, so that a replaced tool can
// be told from a kept one.
const QByteArray newYtDlp = versionScript("2025.11.12");
const QByteArray oldYtDlp = versionScript("2024.01.01");
const QByteArray newDeno =
    versionScript("'deno 2.1.4 (stable, release, x86_64-unknown-linux-gnu)'");
// It fails for --version too. serve() publishes the right checksum for it, so that the download
// passes that check and only the trial run can turn it down.
const QByteArray failingTool = "#!/bin/sh\nexit 1\n";

// False also when fewer bytes were taken than given. The parent folder must exist already, as
// QFile does not make one.
bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// A file that cannot be opened reads as empty, the same as a file with nothing in it.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sha256Hex(const QByteArray &content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// Every entry under `folder`, hidden ones too, with its permissions and content: two equal
// listings are two folders that hold the same.
QMap<QString, QByteArray> listing(const QString &folder) {
    // Sorted by path, so that the order in which the iterator meets the entries does not matter
    // when two listings are compared.
    QMap<QString, QByteArray> entries;
    // The hidden and system filters let a leftover such as a dot-named partial download or a
    // dangling link show up as a difference.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QByteArray mode = QByteArray::number(int(entry.permissions()), 16);
        // Paths are relative to the folder. A file's value is its mode in hexadecimal, a space and
        // its bytes, and a folder's is its mode and the word "folder", so that a mere change of
        // permissions also makes two listings differ.
        entries.insert(QDir(folder).relativeFilePath(entry.filePath()),
                       entry.isDir() ? mode + " folder" : mode + ' ' + readFile(entry.filePath()));
    }
    return entries;
}

// An installed tool in a listing: rwxr-xr-x (Qt also sets the bits of the user who runs the
// test, its owner) and the content it was served with.
QByteArray installedEntry(const QByteArray &content) {
    // With Qt's flag values these bits add up to 0x7755: 7 for the owner, 7 for the user, 5 for
    // the group, 5 for others. The entry then reads "7755 " and the content, the form that
    // listing() gives a file.
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                            QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup |
                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    return QByteArray::number(int(executable), 16) + ' ' + content;
}

// A tool that cannot be started prints nothing, so the result is empty and fails the caller's
// comparison. Trimming takes off the newline that echo adds.
QString versionOf(const QString &executable) {
    QProcess tool;
    tool.start(executable, {u"--version"_s});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The failure is handed back, not thrown. A null pointer means that the fetch succeeded, so
// callers test it before they ask for its text.
std::exception_ptr fetch(ToolFetcher &fetcher) {
    return test::runTask(fetcher.fetchAll()).error;
}

// A port on 127.0.0.1 that nobody listens on.
quint16 closedPort() {
    // Listening without a port number makes the system pick a free one. It has to be read before
    // close(), after which serverPort() gives 0.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

// One server runs for the whole class and reads m_served, while each test and each data row gets a
// fresh m_root. init() puts good fixtures in place, a test may spoil them with serve(), and the
// fetcher then works on toolsFolder(). m_served is declared before m_server and so is destroyed
// after it: the folder outlasts the process that serves from it.
class TestToolFetcher : public QObject {
    Q_OBJECT

    QTemporaryDir m_served;
    QProcess m_server;
    QString m_base; // the server's address, ending in "/"
    // Made by init() and dropped by cleanup(), so toolsFolder() may be called only between the
    // two.
    std::unique_ptr<QTemporaryDir> m_root;

    // A subfolder and not the root itself, so that a test can put other things beside it, as the
    // "blocker" file is.
    [[nodiscard]] QString toolsFolder() const { return m_root->filePath(u"tools"_s); }
    [[nodiscard]] QString served(const QString &name) const { return m_served.filePath(name); }

    // The fixtures the server hands out, good unless `trouble` says otherwise.
    void serve(Trouble trouble) {
        // Both tools fail together. The checksums below are taken from whatever content was chosen
        // here, so they still match.
        const QByteArray ytDlp = trouble == Trouble::toolFails ? failingTool : newYtDlp;
        const QByteArray denoMember = trouble == Trouble::toolFails ? failingTool : newDeno;
        QVERIFY(writeFile(served(ytDlpFile), ytDlp));
        {
            QZipWriter zip(served(denoFile));
            // A member ahead of the tool, so that taking the first one in the archive would
            // install the wrong file.
            zip.addFile(u"README.md"_s, "# Deno\n");
            if (trouble == Trouble::noMember) {
                // Near misses: a folder of that name, and a file whose name only starts with it.
                zip.addDirectory(u"deno"_s);
                zip.addFile(u"denort"_s, denoMember);
            } else {
                zip.addFile(u"deno"_s, denoMember);
            }
            zip.close();
            // Asked after close(), which writes the archive's directory and can fail itself. The
            // block then ends the writer before the file is read back for its checksum.
            QCOMPARE(zip.status(), QZipWriter::NoError);
        }
        // The wrong sum is still a well-formed SHA-256 of 64 digits, only of other content. The
        // fetch then fails on the mismatch and not because the line cannot be read.
        const auto sumOf = [trouble](const QByteArray &content) {
            return trouble == Trouble::wrongChecksum ? sha256Hex(content + "tampered")
                                                     : sha256Hex(content);
        };
        const QByteArray listed = trouble == Trouble::notListed ? "yt-dlp_macos" : "yt-dlp_linux";
        // The wanted line stands between two others, and the last name begins with "yt-dlp_linux".
        // A search that takes the first hash, or that matches by prefix, can thus pick a wrong
        // sum.
        QVERIFY(writeFile(served(u"SHA2-256SUMS"_s),
                          sha256Hex("other") + "  yt-dlp.exe\n" + sumOf(ytDlp) + "  " + listed +
                              "\n" + sha256Hex("more") + "  yt-dlp_linux_aarch64\n"));
        // Read back from disk, since the sum must cover the finished archive and not the member
        // inside it.
        const QByteArray zip = readFile(served(denoFile));
        const QByteArray denoName = trouble == Trouble::notListed ? "deno.zip" : denoFile.toUtf8();
        // Unlike the list for yt-dlp, this file belongs to one release file and has a single line.
        // With notListed it names "deno.zip", which is not the name of the file served.
        QVERIFY(writeFile(served(denoFile + u".sha256sum"_s), sumOf(zip) + "  " + denoName + "\n"));
    }

    // The table's release of that label, its file taken by `route`: a trouble route of the
    // server, or "refused" (a port nobody listens on) or "unresolvable" (a host no name server
    // knows), which take its checksums there too.
    [[nodiscard]] QList<ToolRelease> releaseOf(const QString &label, const QString &route) const {
        QString base = m_base;
        if (route == u"refused"_s)
            base = u"http://127.0.0.1:%1/"_s.arg(closedPort());
        else if (route == u"unresolvable"_s)
            base = u"http://tools.tessaro-test.invalid/"_s;
        // Both addresses of a release are built on the base, so a base that cannot be reached cuts
        // off the checksums as well as the file.
        for (ToolRelease release : toolReleases(base)) {
            if (release.label != label)
                continue;
            // Only the file is sent through the route; the checksums still come straight from the
            // server, so the trouble strikes the download itself. With route "cut/", a path
            // "/x/file" becomes m_base + "cut/x/file": mid(1) drops the leading slash, as m_base
            // and the routes end in one. An empty route leaves the path as it was.
            if (base == m_base)
                release.file = QUrl(m_base + route + release.file.path().mid(1));
            // A list of one, so that the fetcher under test deals with this tool alone.
            return {release};
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_served.isValid());
        // The server's errors go to the test's own error output, which keeps its standard output
        // free for the port number read below.
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(u"python3"_s, {qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                                          u"/tests/support/release-server.py"_s,
                                      m_served.path()});
        // The first line the server prints is its port, so nothing can be asked of it before that
        // line is here.
        QVERIFY(m_server.waitForReadyRead());
        // toInt() gives 0 for anything that is not a number, which the next check refuses.
        const int port = m_server.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        m_base = u"http://127.0.0.1:%1/"_s.arg(port);
    }
    void cleanupTestCase() {
        // The end of its standard input is the server's signal to stop. The test fails if it has
        // not ended within waitForFinished()'s default of 30 seconds.
        m_server.closeWriteChannel();
        QVERIFY(m_server.waitForFinished());
    }
    void init() {
        // Qt Test calls this before each data row too, so no row sees what an earlier one
        // installed.
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QVERIFY(QDir().mkpath(toolsFolder()));
        // What every folder of tools holds besides the tools, and must keep.
        QVERIFY(writeFile(toolsFolder() + u"/README.txt"_s, "tools\n"));
        // m_served outlives the rows, so the fixtures that one row spoiled must be made good again
        // for the next.
        serve(Trouble::none);
    }
    void cleanup() {
        // A test may have taken away the write permission. Without it the README inside could not
        // be deleted, and the temporary folder would stay behind. This runs after a failed or
        // skipped test as well.
        QFile::setPermissions(toolsFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_root.reset();
    }

    // An empty route fetches straight from the server. "tool" is the installed name without its
    // suffix, and "content" is what must be in the file afterwards: for Deno the member of the
    // zip, not the zip.
    void installsEachRelease_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("oldTool");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("version");
        QTest::addRow("yt-dlp") << u"yt-dlp"_s << QString() << false << u"yt-dlp"_s << newYtDlp
                                << u"2025.11.12"_s;
        QTest::addRow("yt-dlp over an old one")
            << u"yt-dlp"_s << QString() << true << u"yt-dlp"_s << newYtDlp << u"2025.11.12"_s;
        QTest::addRow("yt-dlp after three redirects") << u"yt-dlp"_s << u"redirect/3/"_s << false
                                                      << u"yt-dlp"_s << newYtDlp << u"2025.11.12"_s;
        QTest::addRow("Deno from its zip")
            << u"Deno"_s << QString() << false << u"deno"_s << newDeno
            << u"deno 2.1.4 (stable, release, x86_64-unknown-linux-gnu)"_s;
        QTest::addRow("Deno after three redirects")
            << u"Deno"_s << u"redirect/3/"_s << false << u"deno"_s << newDeno
            << u"deno 2.1.4 (stable, release, x86_64-unknown-linux-gnu)"_s;
    }
    void installsEachRelease() {
        QFETCH(QString, label);
        QFETCH(QString, route);
        QFETCH(bool, oldTool);
        QFETCH(QString, tool);
        QFETCH(QByteArray, content);
        // The installed name ends in ".exe" here too, although the content is a shell script; the
        // key put into the expected listing has to match it.
        const QString installed = toolsFolder() + u'/' + tool + u".exe"_s;
        if (oldTool)
            QVERIFY(writeFile(installed, oldYtDlp));
        // Taken before the fetch and changed in one entry only: insert() replaces the old tool's
        // entry or adds a new one. Whatever else the fetch left behind or altered makes the
        // comparison fail.
        QMap<QString, QByteArray> expected = listing(toolsFolder());
        expected.insert(tool + u".exe"_s, installedEntry(content));

        ToolFetcher fetcher(toolsFolder(), releaseOf(label, route));
        QList<QList<qint64>> progress;
        // A comparison that fails in here leaves only the lambda, but it still marks the test as
        // failed.
        QObject::connect(&fetcher, &ToolFetcher::progress, &fetcher,
                         [&](const QString &named, qint64 received, qint64 total) {
                             QCOMPARE(named, label);
                             progress.append({received, total});
                         });
        const std::exception_ptr error = fetch(fetcher);
        // Compared as text, so that an unexpected failure shows its message in the test's output.
        QCOMPARE(error ? errorText(error) : QString(), QString());

        QCOMPARE(listing(toolsFolder()), expected);
        // QTEST compares with the "version" column of the current row, which is why that column is
        // not fetched above.
        QTEST(versionOf(installed), "version");
        // Announced before a byte came, and counted to the end of the release file.
        const qint64 size = readFile(served(label == u"Deno"_s ? denoFile : ytDlpFile)).size();
        QVERIFY(progress.size() >= 2);
        // The total is -1 as long as the size is not known.
        QCOMPARE(progress.first(), (QList<qint64>{0, -1}));
        // For Deno this is the size of the zip, which is what travels, and not that of the tool
        // taken out of it.
        QCOMPARE(progress.last(), (QList<qint64>{size, size}));
    }

    // The trouble goes through the table as an int and is turned back into a Trouble in the test.
    // Rows spoil either the fixtures, by "trouble", or the way to them, by "route", never both.
    // The rows with an old tool are all for yt-dlp, as that is the only old file the test puts in
    // place.
    void aFailedFetchLeavesTheFolderAsItWas_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("trouble");
        QTest::addColumn<bool>("oldTool");
        QTest::addColumn<QString>("message");
        const int none = int(Trouble::none);
        QTest::addRow("wrong checksum")
            << u"yt-dlp"_s << QString() << int(Trouble::wrongChecksum) << true
            << u"yt-dlp was not installed: the download does not match its published checksum; "
               u"try again later."_s;
        QTest::addRow("wrong checksum of a zip")
            << u"Deno"_s << QString() << int(Trouble::wrongChecksum) << false
            << u"Deno was not installed: the download does not match its published checksum; "
               u"try again later."_s;
        QTest::addRow("not in the checksums")
            << u"yt-dlp"_s << QString() << int(Trouble::notListed) << false
            << u"yt-dlp was not installed: its published checksums do not list it; try again "
               u"later."_s;
        QTest::addRow("zip without the tool")
            << u"Deno"_s << QString() << int(Trouble::noMember) << false
            << u"Deno was not installed: the downloaded archive has no deno in it; try again "
               u"later."_s;
        QTest::addRow("cut in the middle")
            << u"yt-dlp"_s << u"cut/"_s << none << true
            << u"yt-dlp could not be downloaded: the transfer was cut short; check the internet "
               u"connection, then try again."_s;
        QTest::addRow("zip cut in the middle")
            << u"Deno"_s << u"cut/"_s << none << false
            << u"Deno could not be downloaded: the transfer was cut short; check the internet "
               u"connection, then try again."_s;
        // The half file is the same kind of loss as in the cut rows, but here the connection stays
        // open, so only the fetcher's own time limit can end it.
        QTest::addRow("stalled")
            << u"yt-dlp"_s << u"stall/"_s << none << true
            << u"yt-dlp could not be downloaded: the transfer stalled; check the internet "
               u"connection, then try again."_s;
        QTest::addRow("404") << u"Deno"_s << u"missing/"_s << none << false
                             << u"Deno could not be downloaded: the server answered with HTTP "
                                u"error 404; try again later."_s;
        QTest::addRow("connection refused")
            << u"yt-dlp"_s << u"refused"_s << none << true
            << u"yt-dlp could not be downloaded: the server refused the connection; try again "
               u"later."_s;
        QTest::addRow("no network")
            << u"yt-dlp"_s << u"unresolvable"_s << none << false
            << u"No network: yt-dlp could not be downloaded; check the internet connection, then "
               u"try again."_s;
        // The hardest case for the old tool: the new one arrives whole and with the right
        // checksum, and is turned down only when it is tried.
        QTest::addRow("tool that does not run, old one kept")
            << u"yt-dlp"_s << QString() << int(Trouble::toolFails) << true
            << u"yt-dlp was not installed: the downloaded yt-dlp does not run on this computer; "
               u"try again later."_s;
        QTest::addRow("tool from a zip that does not run")
            << u"Deno"_s << QString() << int(Trouble::toolFails) << false
            << u"Deno was not installed: the downloaded deno does not run on this computer; try "
               u"again later."_s;
    }
    void aFailedFetchLeavesTheFolderAsItWas() {
        QFETCH(QString, label);
        QFETCH(QString, route);
        QFETCH(int, trouble);
        QFETCH(bool, oldTool);
        // Replaces the good fixtures from init(), and has to come before the fetch, which reads
        // them from the server.
        serve(Trouble(trouble));
        if (oldTool)
            QVERIFY(writeFile(toolsFolder() + u"/yt-dlp.exe"_s, oldYtDlp));
        // Taken after the old tool is in place, so that its content and permissions are part of
        // what must not change.
        const QMap<QString, QByteArray> before = listing(toolsFolder());

        ToolFetcher fetcher(toolsFolder(), releaseOf(label, route));
        // Only this row waits for the limit, so only this row shortens it; a short limit elsewhere
        // could turn another failure into a stall on a slow computer.
        if (route == u"stall/"_s)
            fetcher.setStallTimeout(500ms);
        const std::exception_ptr error = fetch(fetcher);
        // Makes sure that there is a failure before its text is asked for.
        QVERIFY(error);
        QTEST(errorText(error), "message");
        QCOMPARE(listing(toolsFolder()), before);
    }

    void cancelStopsADownload() {
        QVERIFY(writeFile(toolsFolder() + u"/yt-dlp.exe"_s, oldYtDlp));
        const QMap<QString, QByteArray> before = listing(toolsFolder());
        // Half the file comes, then nothing: the cancel ends it, long before the stall limit
        // (past the test's own limit) would.
        ToolFetcher fetcher(toolsFolder(), releaseOf(u"yt-dlp"_s, u"stall/"_s));
        fetcher.setStallTimeout(10min);
        // The first signal reports 0 bytes and is passed over, so that the cancel falls in the
        // middle of a transfer and not before it.
        QObject::connect(&fetcher, &ToolFetcher::progress, &fetcher,
                         [&fetcher](const QString &, qint64 received, qint64) {
                             if (received > 0)
                                 fetcher.cancel();
                         });
        const std::exception_ptr error = fetch(fetcher);
        // Thrown again to check its type: a cancel must come as a StoppedFailure, and any other
        // failure is reported with its own text.
        try {
            std::rethrow_exception(error);
        } catch (const StoppedFailure &failure) {
            QCOMPARE(failure.message(), u"Getting the tools was cancelled."_s);
        } catch (...) {
            QFAIL(qPrintable(u"not a cancel: "_s + errorText(std::current_exception())));
        }
        // The half that did arrive must be gone, and the old tool still be there.
        QCOMPARE(listing(toolsFolder()), before);
    }

    // The reasons are the system's English texts and are compared literally.
    void anUnwritableFolderIsNamed_data() {
        QTest::addColumn<bool>("underAFile");
        QTest::addColumn<QString>("reason"); // the system's
        QTest::addRow("a folder that cannot be made") << true << u"Not a directory"_s;
        QTest::addRow("a read-only folder") << false << u"Permission denied"_s;
    }
    void anUnwritableFolderIsNamed() {
        QFETCH(bool, underAFile);
        QString folder = toolsFolder();
        if (underAFile) {
            // A plain file stands where the parent folder should be, so the system refuses to make
            // "tools" below it.
            QVERIFY(writeFile(m_root->filePath(u"blocker"_s), "a file"));
            folder = m_root->filePath(u"blocker/tools"_s);
        } else {
            // Reading and entering stay allowed, so that listing() can still see what is in the
            // folder; only making new entries is refused.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            // Root writes anyway (permission bits do not bind it).
            if (writeFile(folder + u"/probe"_s, "x")) {
                QFile::remove(folder + u"/probe"_s);
                QSKIP("permission bits do not stop this user from writing");
            }
        }
        // The whole root and not only the tools folder, which in the first case does not exist, so
        // that anything left beside the blocker would be seen too.
        const QMap<QString, QByteArray> before = listing(m_root->path());

        ToolFetcher fetcher(folder, releaseOf(u"yt-dlp"_s, QString()));
        const std::exception_ptr error = fetch(fetcher);
        QVERIFY(error);
        QFETCH(QString, reason);
        // The message must name the folder as the user would write it, followed by the system's
        // reason in parentheses.
        QCOMPARE(errorText(error),
                 u"yt-dlp could not be saved: make sure this tools folder can be written to: "_s +
                     QDir::toNativeSeparators(folder) + u" ("_s + reason + u')');
        QCOMPARE(listing(m_root->path()), before);
    }

    void readsChecksums_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("hash"); // empty: none
        // Two real hashes that differ, so that the result shows which line it was read from.
        const QByteArray a = sha256Hex("a");
        const QByteArray b = sha256Hex("b");
        // It starts in the middle of a line: a + listed gives a for yt-dlp_linux_aarch64 and b for
        // yt-dlp_linux.
        const QByteArray listed = "  yt-dlp_linux_aarch64\n" + b + "  yt-dlp_linux\n";
        QTest::addRow("one name among others") << a + listed << u"yt-dlp_linux"_s << b;
        // "yt-dlp_linux_aarch" is only the beginning of a listed name, so there must be no hash
        // for it.
        QTest::addRow("a name that another one starts with")
            << a + listed << u"yt-dlp_linux_aarch"_s << QByteArray();
        // The star marks binary mode in sha256sum's format and is not part of the name.
        QTest::addRow("binary-mode entry") << a + " *tool.zip\n" << u"tool.zip"_s << a;
        QTest::addRow("CRLF lines") << b + "  other\r\n" + a + "  tool.zip\r\n"
                                    << u"tool.zip"_s << a;
        QTest::addRow("a byte-order mark") << "\xEF\xBB\xBF" + a + "  tool.zip\n"
                                           << u"tool.zip"_s << a;
        // The expected hash is in lowercase, so the reader has to bring the digits to the form in
        // which sha256Hex() gives them.
        QTest::addRow("uppercase hex") << a.toUpper() + "  tool.zip\n" << u"tool.zip"_s << a;
        // A hash that stands alone names no file, so it counts for whatever name is asked.
        QTest::addRow("a file of one hash") << a + "\n" << u"anything"_s << a;
        QTest::addRow("a file of one hash, CRLF") << a + "\r\n" << u"anything"_s << a;
        QTest::addRow("name missing") << a + "  other.zip\n" << u"tool.zip"_s << QByteArray();
        QTest::addRow("hash too short") << a.first(63) + "  tool.zip\n"
                                        << u"tool.zip"_s << QByteArray();
        // Still 64 characters long, so that only a check of the digits themselves can refuse it.
        QTest::addRow("hash not hex") << "g" + a.mid(1) + "  tool.zip\n"
                                      << u"tool.zip"_s << QByteArray();
        QTest::addRow("one space") << a + " tool.zip\n" << u"tool.zip"_s << QByteArray();
        QTest::addRow("empty file") << QByteArray() << u"tool.zip"_s << QByteArray();
        // What PowerShell's Get-FileHash prints: the hash and the file are on separate lines, the
        // digits are uppercase and the name is the last part of a Windows path.
        const QByteArray fileHash = "\r\nAlgorithm : SHA256\r\nHash      : " + a.toUpper() +
                                    "\r\nPath      : D:\\a\\deno\\target\\release\\tool.zip\r\n";
        QTest::addRow("Get-FileHash list") << fileHash << u"tool.zip"_s << a;
        QTest::addRow("Get-FileHash list of another file")
            << fileHash << u"other.zip"_s << QByteArray();
    }
    void readsChecksums() {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QByteArray, hash);
        // No hash at all is turned into an empty array, the value that the rows use for "none".
        QCOMPARE(checksumFor(file, name).value_or(QByteArray()), hash);
    }

    void aMirrorTakesEveryAddress() {
        // Without a slash at the end, as a user may well set it; releaseBase() has to add one, or
        // the file paths would run into "tools".
        const QString mirror = u"https://mirror.example.org/tools"_s;
        const QList<ToolRelease> official = toolReleases(officialReleaseBase());
        qputenv("TESSARO_TOOLS_MIRROR", mirror.toUtf8());
        const QString base = releaseBase();
        const QList<ToolRelease> mirrored = toolReleases();
        // Unset before the first check, because a failed check leaves the function at once and the
        // mirror would then stay set for whatever runs later.
        qunsetenv("TESSARO_TOOLS_MIRROR");
        QCOMPARE(base, mirror + u'/');
        // The official base is back as soon as the variable is gone, so the value must not be kept
        // from the earlier call.
        QCOMPARE(releaseBase(), officialReleaseBase());
        // Checked first, since the loop uses one index for both lists.
        QCOMPARE(mirrored.size(), official.size());
        for (qsizetype i = 0; i < official.size(); ++i) {
            for (const auto &[from, to] :
                 {std::pair(official[i].file, mirrored[i].file),
                  std::pair(official[i].checksums, mirrored[i].checksums)}) {
                QVERIFY(from.toString().startsWith(officialReleaseBase()));
                QCOMPARE(to.toString(), base + from.toString().mid(officialReleaseBase().size()));
            }
        }
    }
};

} // namespace tessaro

// Without a GUI the test needs no display, but it still gets the application object that processes
// and network traffic need for their events.
QTEST_GUILESS_MAIN(tessaro::TestToolFetcher)
#include "test_tool_fetcher.moc"
