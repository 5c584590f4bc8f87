// scripts/provision-tools against a PATH of our own making: which links it makes in DIR/tools, the
// line it prints for each tool and its exit status, with tools that are there, missing, too old or
// lacking an encoder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString sourceDir() {
    return qEnvironmentVariable("TESSARO_SOURCE_DIR");
}

// Writes a script and makes it executable for its owner. Opening follows links, so a link at this
// path must be removed first if the script is to take its place.
bool writeProgram(const QString &path, const QString &text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// A yt-dlp that behaves like the real one on the calls the script makes: prints its version, and
// otherwise reads its options, refusing the first one in `rejected`, then asks for a link.
QString ytDlp(const QStringList &rejected) {
    // %1 is the version and %2 the refused options, separated by spaces. arg() leaves the shell's
    // "%%=*" and printf's "%s" alone, since no digit follows the sign. "${a%%=*}" cuts an argument
    // at its first "=", so "--name=value" is compared as "--name". Both failures end with status
    // 2, so only the message tells a refused option from a missing link.
    return uR"(#!/bin/sh
for a in "$@"; do [ "$a" = --version ] && { echo %1; exit 0; }; done
for a in "$@"; do
    for r in %2; do
        if [ "${a%%=*}" = "$r" ]; then
            printf 'Usage: yt-dlp [OPTIONS] URL [URL...]\n\nyt-dlp: error: no such option: %s\n' "$r" >&2
            exit 2
        fi
    done
done
printf 'Usage: yt-dlp [OPTIONS] URL [URL...]\n\nyt-dlp: error: You must provide at least one URL.\n' >&2
exit 2
)"_s.arg(rejected.isEmpty() ? u"2025.12.08"_s : u"2023.03.04"_s, rejected.join(u' '));
}

// An ffmpeg that lists every encoder but libx264.
const QString ffmpegWithoutX264 = uR"(#!/bin/sh
case "$*" in
*-encoders*) /usr/bin/ffmpeg "$@" | grep -v ' libx264 ' ;;
*) exec /usr/bin/ffmpeg "$@" ;;
esac
)"_s;

// Prints its version whatever the arguments are.
const QString deno = u"#!/bin/sh\necho 'deno 2.1.4'\n"_s;

// What stands on the PATH: a tool name and the program under that name ("" = the real one).
using PathTools = QList<QPair<QString, QString>>;

} // namespace

// Each row of linksAndChecks works in a temporary folder of its own, so rows do not affect each
// other. The two members hold the real ffmpeg and ffprobe, found once in initTestCase.
class TestProvisionTools : public QObject {
    Q_OBJECT

    QString m_ffmpeg;
    QString m_ffprobe;

    // A folder with the plain utilities the script runs, so that the PATH holds nothing else.
    [[nodiscard]] static bool makeUtilities(const QString &folder) {
        // The script sees just these utilities and the tools of the row, so a new command in the
        // script needs its name added here. Bash is not listed because provision() starts it by
        // its full path.
        const QStringList names{u"sed"_s,     u"grep"_s,     u"head"_s,  u"tail"_s,
                                u"ln"_s,      u"rm"_s,       u"mkdir"_s, u"readlink"_s,
                                u"dirname"_s, u"basename"_s, u"cat"_s};
        QDir().mkpath(folder);
        for (const QString &name : names) {
            const QString found = QStandardPaths::findExecutable(name);
            if (found.isEmpty() || !QFile::link(found, folder + u'/' + name))
                return false;
        }
        return true;
    }

    struct Run {
        // Stays -1 when the script crashed or had to be killed, so it cannot be mistaken for a
        // status of the script's own.
        int exitCode = -1;
        QStringList lines;
        QString err;
    };

    // Runs the script with PATH and HOME as its whole environment, so no setting of the caller
    // changes the result.
    [[nodiscard]] static Run provision(const QString &path, const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment env;
        env.insert(u"PATH"_s, path);
        env.insert(u"HOME"_s, QDir::tempPath());
        process.setProcessEnvironment(env);
        process.start(u"/bin/bash"_s,
                      QStringList{sourceDir() + u"/scripts/provision-tools"_s} + arguments);
        // After two minutes the script is killed, and the second wait collects it. A killed
        // process does not count as a normal exit, so it is reported as -1.
        if (!process.waitForFinished(120000))
            process.kill();
        process.waitForFinished();
        return Run{
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(process.readAllStandardError())};
    }

private Q_SLOTS:
    void initTestCase() {
        m_ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
        m_ffprobe = QStandardPaths::findExecutable(u"ffprobe"_s);
        if (m_ffmpeg.isEmpty() || m_ffprobe.isEmpty())
            QSKIP("needs Debian's ffmpeg and ffprobe");
    }

    void linksAndChecks_data() {
        QTest::addColumn<PathTools>("onPath");
        QTest::addColumn<bool>("handPlacedDeno");
        QTest::addColumn<int>("exitCode");
        // Each line with {path} for the fake PATH folder and {tools} for DIR/tools.
        QTest::addColumn<QStringList>("lines");
        // The links expected in DIR/tools afterwards, with their targets; "" = none.
        QTest::addColumn<QStringList>("links");

        // An empty program stands for the real tool. The order is that of the script's output, and
        // the rows below change entries by index: 0 is yt-dlp, 1 ffmpeg and 3 deno.
        const PathTools all{
            {u"yt-dlp"_s, ytDlp({})}, {u"ffmpeg"_s, {}}, {u"ffprobe"_s, {}}, {u"deno"_s, deno}};
        const QStringList allOk{u"yt-dlp: ok ({path}/yt-dlp, version 2025.12.08)"_s,
                                u"ffmpeg: ok ({path}/ffmpeg)"_s, u"ffprobe: ok ({path}/ffprobe)"_s,
                                u"deno: ok ({path}/deno)"_s};
        const QStringList allLinks{u"{path}/yt-dlp"_s, u"{path}/ffmpeg"_s, u"{path}/ffprobe"_s,
                                   u"{path}/deno"_s};

        QTest::addRow("all present") << all << false << 0 << allOk << allLinks;

        PathTools noDeno = all;
        // Deno is the last entry, so this removes exactly that one.
        noDeno.removeLast();
        QStringList missingLines = allOk;
        missingLines[3] = u"deno: missing: not found on the PATH; install it from "
                          "https://github.com/denoland/deno/releases/latest "
                          "(deno-x86_64-unknown-linux-gnu.zip) as /usr/local/bin/deno"_s;
        QStringList missingLinks = allLinks;
        // Each row starts with an old deno link to a program that is gone. Expecting no link here
        // means that the script must also clear that one away.
        missingLinks[3] = QString();
        QTest::addRow("deno missing") << noDeno << false << 1 << missingLines << missingLinks;

        QStringList keptLines = allOk;
        // A file that is not a link is left in place and counts as ok, so the status is 0 although
        // the PATH has no deno. The links are those of the row before, because a plain file has no
        // target.
        keptLines[3] = u"deno: ok ({tools}/deno.exe, kept)"_s;
        QTest::addRow("deno placed by hand is kept")
            << noDeno << true << 0 << keptLines << missingLinks;

        PathTools oldYtDlp = all;
        // The fake stops at the first refused option, so one line that names both shows that the
        // script asks more than once. The tool is still linked, as allLinks demands, though the
        // status is 1.
        oldYtDlp[0].second = ytDlp({u"--no-remote-components"_s, u"--js-runtimes"_s});
        QStringList oldLines = allOk;
        oldLines[0] = u"yt-dlp: {path}/yt-dlp, version 2023.03.04: too old, rejects "
                      "--no-remote-components, --js-runtimes (Debian 12's own yt-dlp, "
                      "2023.03.04, lacks these); install a current release (the single-file "
                      "yt-dlp_linux from https://github.com/yt-dlp/yt-dlp/releases/latest) as "
                      "/usr/local/bin/yt-dlp"_s;
        QTest::addRow("yt-dlp rejects options") << oldYtDlp << false << 1 << oldLines << allLinks;

        PathTools noX264 = all;
        // Only the encoder list differs from the real ffmpeg. As with the old yt-dlp, the link is
        // made and the status is 1.
        noX264[1].second = ffmpegWithoutX264;
        QStringList noX264Lines = allOk;
        noX264Lines[1] = u"ffmpeg: {path}/ffmpeg lacks the libx264 video encoder"_s;
        QTest::addRow("ffmpeg without libx264") << noX264 << false << 1 << noX264Lines << allLinks;
    }

    void linksAndChecks() {
        QFETCH(PathTools, onPath);
        QFETCH(bool, handPlacedDeno);
        QFETCH(int, exitCode);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, links);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString path = root.filePath(u"path"_s);
        const QString utilities = root.filePath(u"utilities"_s);
        const QString dir = root.filePath(u"bin"_s);
        const QString tools = dir + u"/tools"_s;
        QVERIFY(makeUtilities(utilities));
        QVERIFY(QDir().mkpath(path) && QDir().mkpath(tools));
        for (const auto &[name, program] : onPath) {
            const QString file = path + u'/' + name;
            // Only ffmpeg and ffprobe may have an empty program; any other name left empty would
            // be linked to the real ffprobe.
            if (program.isEmpty())
                QVERIFY(QFile::link(name == u"ffmpeg"_s ? m_ffmpeg : m_ffprobe, file));
            else
                QVERIFY(writeProgram(file, program));
        }
        // A link left from an earlier run, to a program that is gone by now.
        QVERIFY(QFile::link(root.filePath(u"gone/deno"_s), tools + u"/deno.exe"_s));
        if (handPlacedDeno) {
            // The link has to go first: writing through it would try to create gone/deno, whose
            // folder does not exist.
            QVERIFY(QFile::remove(tools + u"/deno.exe"_s));
            QVERIFY(writeProgram(tools + u"/deno.exe"_s, deno));
        }

        // The row's tools come before the utilities, and the script gets the parent folder, to
        // which it adds tools/ itself.
        const Run run = provision(path + u':' + utilities, {dir});
        // Fills in the folders that are known only once the temporary folder exists. An empty text
        // stays empty, as the comparison of links needs.
        const auto expand = [&](QString text) {
            return text.replace(u"{path}"_s, path).replace(u"{tools}"_s, tools);
        };
        QStringList expected;
        for (const QString &line : lines)
            expected.append(expand(line));
        // The whole list is compared, so a missing, extra or reordered line fails.
        QCOMPARE(run.lines, expected);
        QCOMPARE(run.exitCode, exitCode);
        // Problems with tools belong in the lines on standard output; standard error must stay
        // empty even in rows that end with status 1.
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));

        const QStringList names{u"yt-dlp"_s, u"ffmpeg"_s, u"ffprobe"_s, u"deno"_s};
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QFileInfo link(tools + u'/' + names.at(i) + u".exe"_s);
            // symLinkTarget() gives the path even when nothing is there, so an old link that was
            // left standing is noticed. A plain file or an absent one counts as an empty target.
            QCOMPARE(link.isSymLink() ? link.symLinkTarget() : QString(), expand(links.at(i)));
        }
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("no such folder") << QStringList{u"/nonexistent/tessaro"_s};
        // The folder exists, so here the number of arguments is what is wrong.
        QTest::addRow("two folders") << QStringList{u"/tmp"_s, u"/tmp"_s};
    }

    void usageErrors() {
        QFETCH(QStringList, arguments);
        // The caller's full PATH is passed, so a missing utility cannot be the cause of the
        // failure.
        const Run run = provision(qEnvironmentVariable("PATH"), arguments);
        // Status 2 marks a wrong call, apart from 1 for a tool that is missing or unfit. The
        // message goes to standard error, and no tool lines are printed.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.lines.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProvisionTools)
#include "test_provision_tools.moc"
