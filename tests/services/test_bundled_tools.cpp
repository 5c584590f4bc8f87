/*
 * Checks which folder BundledTools takes each tool from, which tool names it accepts, and the
 * arguments it puts in front of a yt-dlp call. Cases that depend on a file being present or a
 * folder being writable build real folders in a temporary directory; the others use made-up paths,
 * as no tool is run. A slot ending in _data feeds its rows to the slot of the same name without
 * the ending.
 */
#include "services/tools/bundled_tools.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

class TestBundledTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultFolderIsBesideTheExecutable() {
        const BundledTools tools;
        // The canonical path resolves symbolic links, so the expected folder is that of the real
        // executable and not that of a link to it.
        const QString folder =
            QFileInfo(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
                .absolutePath();
        QCOMPARE(tools.toolsDirectory(), QDir::toNativeSeparators(folder + u"/tools"_s));
        QCOMPARE(tools.executable(u"ffprobe"_s),
                 QDir::toNativeSeparators(folder + u"/tools/ffprobe.exe"_s));
    }

    void executable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // empty: rejected
        QTest::addRow("yt-dlp") << u"yt-dlp"_s << u"/opt/t/yt-dlp.exe"_s;
        QTest::addRow("ffmpeg") << u"ffmpeg"_s << u"/opt/t/ffmpeg.exe"_s;
        QTest::addRow("ffprobe") << u"ffprobe"_s << u"/opt/t/ffprobe.exe"_s;
        QTest::addRow("deno") << u"deno"_s << u"/opt/t/deno.exe"_s;
        // From here on the names are rejected. Matching is exact: another case, an added ending or
        // a path in front is enough to fail.
        QTest::addRow("other tool") << u"curl"_s << QString();
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("other case") << u"FFmpeg"_s << QString();
        QTest::addRow("with ending") << u"deno.exe"_s << QString();
        QTest::addRow("path") << u"../yt-dlp"_s << QString();
    }
    void executable() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const BundledTools tools(u"/opt/t"_s);
        try {
            QCOMPARE(tools.executable(name), path);
            // A row that expects a rejection has an empty path, so an empty result would pass the
            // comparison above; this line makes it fail, since such a name has to throw.
            QVERIFY(!path.isEmpty());
        } catch (const ArgumentFailure &failure) {
            QVERIFY2(path.isEmpty(), "a known tool was rejected");
            // The failure has to carry the parameter's name and the rejected text unchanged.
            QCOMPARE(failure.name(), u"name"_s);
            QCOMPARE(failure.value(), name);
        }
    }

    // The per-user folder comes first for each tool it has; the install's folder serves the rest.
    void userFolderFirstForWhatItHas() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString install = root.filePath(u"install"_s);
        const QString user = root.filePath(u"user"_s);
        QVERIFY(QDir().mkpath(user));
        // An empty file is enough for the user folder to count as having yt-dlp. The install
        // folder is not even created, yet deno still resolves to it, so the last folder is the
        // answer without a look at the disk.
        QFile own(user + u"/yt-dlp.exe"_s);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        const BundledTools tools(install, user);
        QCOMPARE(tools.searchOrder(), (QStringList{user, install}));
        QCOMPARE(tools.installDirectory(), user);
        QCOMPARE(tools.executable(u"yt-dlp"_s), QDir::toNativeSeparators(user + u"/yt-dlp.exe"_s));
        QCOMPARE(tools.executable(u"deno"_s), QDir::toNativeSeparators(install + u"/deno.exe"_s));
        // The yt-dlp arguments follow the same lookup for each tool, so deno is named in the
        // install folder although the user folder comes first.
        QVERIFY(tools.ytDlpArguments().contains(
            u"deno:"_s + QDir::toNativeSeparators(install + u"/deno.exe"_s)));
    }

    // An install whose tools folder can be written (or made) keeps the one folder; one whose
    // folder cannot adds the per-user folder.
    void perUserFolderOnlyForInstallsThatCannotWrite() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Neither app nor app/tools exists yet; being able to make them under the temporary
        // directory is enough to count as writable.
        const BundledTools portable = BundledTools::forInstall(root.filePath(u"app/tools"_s));
        QCOMPARE(portable.userToolsDirectory(), QString());
        QCOMPARE(portable.installDirectory(), root.filePath(u"app/tools"_s));
        // Under a regular file nothing can be made, not even by root.
        QFile blocker(root.filePath(u"file"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const BundledTools system = BundledTools::forInstall(root.filePath(u"file/tools"_s));
        QVERIFY(!system.userToolsDirectory().isEmpty());
        QVERIFY(system.userToolsDirectory().endsWith(QDir::toNativeSeparators(u"/tools"_s)));
        QCOMPARE(system.installDirectory(), system.userToolsDirectory());
        // The folder that cannot be written stays in the search, at the end, so tools shipped
        // there are still found.
        QCOMPARE(system.searchOrder().last(), root.filePath(u"file/tools"_s));
    }

    void ytDlpArguments() {
        // The space in the folder's name needs no quoting in the expected list, because each
        // element reaches the process as one argument.
        const BundledTools tools(u"/home/me/My Tools/tools"_s);
        const QStringList expected{u"--ignore-config"_s,
                                   u"--no-plugin-dirs"_s,
                                   u"--no-remote-components"_s,
                                   u"--no-update"_s,
                                   u"--ffmpeg-location"_s,
                                   u"/home/me/My Tools/tools/ffmpeg.exe"_s,
                                   u"--no-js-runtimes"_s,
                                   u"--js-runtimes"_s,
                                   u"deno:/home/me/My Tools/tools/deno.exe"_s};
        QCOMPARE(tools.ytDlpArguments(), expected);
    }
};

} // namespace tessaro

// Creates a QCoreApplication without a GUI before running the slots; applicationFilePath() in the
// first test needs that object.
QTEST_GUILESS_MAIN(tessaro::TestBundledTools)
#include "test_bundled_tools.moc"
