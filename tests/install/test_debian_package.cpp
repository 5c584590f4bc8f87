// The Debian package, made with CPack from the build folder as scripts/package makes it: its
// control fields, its contents (the private folder, the links in /usr/bin, the tools folder's
// relative links to Debian's ffmpeg and to the yt-dlp and deno in /usr/local/bin, the desktop
// files) and
// what lintian finds, where lintian is installed.
#include "process_run.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Empty when the variable is not set; cpack would then be pointed at /CPackConfig.cmake, so the
// test has to be started with it in the environment.
QString binaryDir() {
    return qEnvironmentVariable("TESSARO_BINARY_DIR");
}

using Run = tessaro::test::ProcessRun;

// Building the package can take minutes on a loaded machine.
Run run(const QString &program, const QStringList &arguments) {
    return tessaro::test::runProcess(program, arguments, QProcessEnvironment::systemEnvironment(),
                                     600000);
}

} // namespace

// The cases share one package. initTestCase builds it once, then fills m_package and m_contents,
// and the other cases only read them. Qt Test runs none of the others when initTestCase fails or
// skips, so they need no check that the package is there.
class TestDebianPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;
    // Full path of the .deb inside m_out, which deletes its folder when the test object goes.
    QString m_package;
    // Path in the package -> link target ("" for anything that is not a link).
    QHash<QString, QString> m_contents;

    // With a single field name dpkg-deb prints the bare value, without "Name:" in front. The exit
    // status is not looked at: an absent field comes back empty, and controlFields then fails
    // because no part is found in it.
    [[nodiscard]] QString field(const QString &name) const {
        return run(u"dpkg-deb"_s, {u"--field"_s, m_package, name}).out.trimmed();
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(u"dpkg-deb"_s).isEmpty())
            QSKIP("needs dpkg-deb");
        QVERIFY(m_out.isValid());
        // -B sends the package to the temporary folder, so the build folder keeps no .deb from
        // this run and the listing below sees no older ones.
        const Run cpack = run(u"cpack"_s, {u"--config"_s, binaryDir() + u"/CPackConfig.cmake"_s,
                                           u"-B"_s, m_out.path()});
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
        const QStringList packages = QDir(m_out.path()).entryList({u"*.deb"_s}, QDir::Files);
        // Comparing the whole list proves that exactly one package was made, which also makes
        // first() below valid. In Debian's ordering "~" sorts before the end of the version, so
        // 0.5.0~beta+1 counts as older than 0.5.0; the last "-1" is the package revision.
        QCOMPARE(packages, QStringList{u"tessaro_0.5.0~beta+1-1_amd64.deb"_s});
        m_package = m_out.filePath(packages.first());

        const Run contents = run(u"dpkg-deb"_s, {u"--contents"_s, m_package});
        QCOMPARE(contents.exitCode, 0);
        // "lrwxrwxrwx root/root 0 2026-12-15 08:00 ./usr/bin/tessaro -> ../lib/tessaro/tessaro"
        static const QRegularExpression line(
            uR"(^\S+ \S+ +\d+ \S+ \S+ \.(/\S*?)/?(?: -> (\S+))?$)"_s,
            QRegularExpression::MultilineOption);
        // The line in the example above gives "/usr/bin/tessaro" and "../lib/tessaro/tessaro". The
        // leading dot and a folder's closing slash are dropped, so "./usr/" is stored as "/usr",
        // while the root "./" stays "/". A path with a space in it does not match and is left out
        // of the map.
        for (auto it = line.globalMatch(contents.out); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            m_contents.insert(match.captured(1), match.captured(2));
        }
        // nothingElse loops over this map and would pass on an empty one, so a listing that no
        // longer fits the pattern has to fail here.
        QVERIFY2(!m_contents.isEmpty(), qPrintable(contents.out));
    }

    void controlFields_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts"); // what the field must hold
        QTest::addRow("package") << u"Package"_s << QStringList{u"tessaro"_s};
        QTest::addRow("version") << u"Version"_s << QStringList{u"0.5.0~beta+1-1"_s};
        QTest::addRow("architecture") << u"Architecture"_s << QStringList{u"amd64"_s};
        QTest::addRow("section") << u"Section"_s << QStringList{u"video"_s};
        // The part stops at the opening bracket, so the address after it is not compared.
        QTest::addRow("maintainer") << u"Maintainer"_s << QStringList{u"Morvane <"_s};
        // The parts are matched as prefixes, so a comma at the end pins the whole name. In the
        // Depends row below, "qml6-module-qtquick" without its comma would be satisfied by the
        // templates package alone.
        QTest::addRow("recommends")
            << u"Recommends"_s << QStringList{u"fonts-noto-core,"_s, u"fonts-noto-cjk"_s};
        QTest::addRow("description")
            << u"Description"_s
            << QStringList{u"cut a section out of an online video and save it as a clip\n"_s};
        // The Qt and QCoro libraries (found by dpkg-shlibdeps), the QML modules and plugins that
        // the screens load at run time, and the encoder.
        QTest::addRow("depends") << u"Depends"_s
                                 << QStringList{u"libqt6core6"_s,
                                                u"libqt6gui6"_s,
                                                u"libqt6qml6"_s,
                                                u"libqt6quick6"_s,
                                                u"libqcoro6core"_s,
                                                u"qt6-qpa-plugins"_s,
                                                u"qml6-module-qtquick,"_s,
                                                u"qml6-module-qtquick-templates"_s,
                                                u"qml6-module-qtquick-layouts"_s,
                                                u"qml6-module-qtquick-dialogs"_s,
                                                u"ffmpeg"_s};
    }

    void controlFields() {
        QFETCH(QString, name);
        QFETCH(QStringList, parts);
        // field() trims the value, so the line end is put back. A part that ends in a newline, as
        // the description does, then also matches when the value is a single line.
        const QString value = field(name) + u'\n';
        // A part counts at the start of the value or after a space, so "ffmpeg" is not found
        // inside a longer name that merely ends in it. What follows is free, which leaves room for
        // version bounds and for suffixes on library package names.
        for (const QString &part : parts)
            QVERIFY2(value.startsWith(part) || value.contains(u' ' + part),
                     qPrintable(name + u": "_s + value));
    }

    void contents_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("linkTarget"); // "" = not a link
        QTest::addRow("host link") << u"/usr/bin/tessaro"_s << u"../lib/tessaro/tessaro"_s;
        QTest::addRow("clip link")
            << u"/usr/bin/tessaro-clip"_s << u"../lib/tessaro/tessaro-clip"_s;
        QTest::addRow("host") << u"/usr/lib/tessaro/tessaro"_s << QString();
        QTest::addRow("clip") << u"/usr/lib/tessaro/tessaro-clip"_s << QString();
        QTest::addRow("app library") << u"/usr/lib/tessaro/libapp.so"_s << QString();
        // Targets are relative to the folder that holds the link. From /usr/lib/tessaro/tools
        // three steps up lead to /usr, so this one ends at /usr/bin/ffmpeg.
        QTest::addRow("ffmpeg") << u"/usr/lib/tessaro/tools/ffmpeg.exe"_s
                                << u"../../../bin/ffmpeg"_s;
        QTest::addRow("ffprobe") << u"/usr/lib/tessaro/tools/ffprobe.exe"_s
                                 << u"../../../bin/ffprobe"_s;
        // The same three steps up, then local/bin: /usr/local/bin/yt-dlp, a place outside what the
        // package itself installs.
        QTest::addRow("yt-dlp") << u"/usr/lib/tessaro/tools/yt-dlp.exe"_s
                                << u"../../../local/bin/yt-dlp"_s;
        QTest::addRow("deno") << u"/usr/lib/tessaro/tools/deno.exe"_s
                              << u"../../../local/bin/deno"_s;
        QTest::addRow("desktop entry")
            << u"/usr/share/applications/com.morvane.tessaro.desktop"_s << QString();
        QTest::addRow("metainfo") << u"/usr/share/metainfo/com.morvane.tessaro.metainfo.xml"_s
                                  << QString();
        QTest::addRow("icon") << u"/usr/share/icons/hicolor/48x48/apps/com.morvane.tessaro.png"_s
                              << QString();
        QTest::addRow("scalable icon")
            << u"/usr/share/icons/hicolor/scalable/apps/com.morvane.tessaro.svg"_s << QString();
        QTest::addRow("copyright") << u"/usr/share/doc/tessaro/copyright"_s << QString();
        QTest::addRow("changelog") << u"/usr/share/doc/tessaro/changelog.Debian.gz"_s << QString();
    }

    void contents() {
        QFETCH(QString, path);
        QFETCH(QString, linkTarget);
        // value() gives an empty string for an unknown path, the same as for a plain file, so
        // presence has to be checked first.
        QVERIFY2(m_contents.contains(path), qPrintable(path));
        QCOMPARE(m_contents.value(path), linkTarget);
    }

    // Nothing from the build machine and no test programs end up in the package.
    void nothingElse() {
        for (auto it = m_contents.cbegin(); it != m_contents.cend(); ++it) {
            // The slash after "/usr" matters: without it a top-level folder whose name merely
            // begins with "usr" would pass.
            QVERIFY2(it.key() == u"/"_s || it.key() == u"/usr"_s || it.key().startsWith(u"/usr/"_s),
                     qPrintable(it.key()));
            // The words are looked for in the whole path, so a harmless file with "latest" in its
            // name would fail here too.
            QVERIFY2(!it.key().contains(u"test"_s) && !it.key().contains(u"bench"_s),
                     qPrintable(it.key()));
            // This looks at link targets, not at what the files contain.
            QVERIFY2(!it.value().contains(binaryDir()), qPrintable(it.value()));
        }
    }

    void lintianFindsNoErrors() {
        if (QStandardPaths::findExecutable(u"lintian"_s).isEmpty())
            QSKIP("lintian is not installed");
        const Run lintian = run(u"lintian"_s, {u"--no-tag-display-limit"_s, m_package});
        // Lintian ends with a non-zero status when it finds errors, so its status is not compared
        // with 0; the verdict comes from the tags in its output.
        QVERIFY2(lintian.exitCode != -1, qPrintable(lintian.err));
        // Warnings are shown, errors fail.
        if (!lintian.out.isEmpty())
            qInfo().noquote() << lintian.out;
        // Lintian starts each error with "E: " and each warning with "W: ". Multiline mode lets ^
        // match at every line, not just at the start of the output.
        QVERIFY2(!QRegularExpression(u"^E: "_s, QRegularExpression::MultilineOption)
                      .match(lintian.out)
                      .hasMatch(),
                 qPrintable(lintian.out));
    }
};

// No display is needed, since the test only starts other programs. The .moc file is included below
// because the class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDebianPackage)
#include "test_debian_package.moc"
