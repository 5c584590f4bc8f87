// The Windows installer's settings, checked where they are made: the per-user variant of CPack's
// NSIS template that the build writes, and the installer variables in CPackConfig.cmake. The
// installer itself is only built on Windows.
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// must not take missing text alone as proof of anything.
QString readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestWindowsInstaller : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void perUserTemplate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addRow("asks for no administrator") << u"RequestExecutionLevel user"_s << true;
        QTest::addRow("never for all users") << u"RequestExecutionLevel admin"_s << false;
        QTest::addRow("shortcuts of the user") << u"SetShellVarContext all"_s << false;
        QTest::addRow("uninstall entry of the user")
            << u"HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"_s << false;
        // Pairs with the HKLM row above: together they show that the entry is written under the
        // user's key, not merely dropped from the machine's.
        QTest::addRow("uninstall entry in the user's registry")
            << u"HKCU \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"_s << true;
        QTest::addRow("no fallback to the documents folder") << u"$DOCUMENTS\\"_s << false;
    }

    void perUserTemplate() {
        QFETCH(QString, text);
        QFETCH(bool, present);
        // The variable must name the build folder; unset, it reads as empty and the path starts at
        // the file system's root.
        const QString nsis = readFile(qEnvironmentVariable("TESSARO_BINARY_DIR") +
                                      u"/packaging/nsis/NSIS.template.in"_s);
        // Must come before the comparison: an unreadable template reads as empty, and every row
        // expecting absence would then pass.
        QVERIFY(nsis.contains(u"InstallDir \"@CPACK_NSIS_INSTALL_ROOT@"_s));
        QCOMPARE(nsis.contains(text), present);
    }

    void installerSettings_data() {
        QTest::addColumn<QString>("line");
        // A raw string, so both backslashes are matched as they stand in the file; CMake reads the
        // pair as one.
        QTest::addRow("into the user's programs folder")
            << uR"(set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\Programs"))"_s;
        QTest::addRow("Inno Setup without administrator")
            << u"set(CPACK_INNOSETUP_SETUP_PrivilegesRequired \"lowest\")"_s;
        QTest::addRow("the template above first") << u"/packaging/nsis"_s;
    }

    void installerSettings() {
        QFETCH(QString, line);
        const QString config =
            readFile(qEnvironmentVariable("TESSARO_BINARY_DIR") + u"/CPackConfig.cmake"_s);
        // Each row expects its text to be present, so an unreadable config fails here without a
        // separate check.
        QVERIFY2(config.contains(line), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestWindowsInstaller)
#include "test_windows_installer.moc"
