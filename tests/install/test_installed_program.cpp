// The program as `cmake --install` lays it out in a fresh prefix: the private folder with the
// executables, the app library and tools/, the links in bin/, relative run paths, the desktop
// entry, the AppStream metadata and the icons. The installed tessaro-clip makes a clip with the
// tools that scripts/provision-tools linked in (the fake yt-dlp, Debian's ffmpeg and ffprobe), and
// the installed tessaro opens its window with the application icon.
#include "process_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString sourceDir() {
    return qEnvironmentVariable("TESSARO_SOURCE_DIR");
}
QString binaryDir() {
    return qEnvironmentVariable("TESSARO_BINARY_DIR");
}

using Run = tessaro::test::ProcessRun;
using tessaro::test::runProcess;

// One entry of a scenario's "files" list: the format's id and extension, and which streams the
// media has. The duration of 4 covers the section from 1 to 3 that the clip test asks for.
QJsonObject mediaFile(const QString &formatId, const QString &ext, bool video, bool audio) {
    return QJsonObject{
        {u"fields"_s, QJsonObject{{u"format_id"_s, formatId}, {u"ext"_s, ext}}},
        {u"media"_s, QJsonObject{{u"video"_s, video}, {u"audio"_s, audio}, {u"duration"_s, 4}}}};
}

// A video with English subtitles: its metadata, the subtitle pass and the download.
QJsonObject scenario() {
    const QJsonArray english{QJsonObject{{u"ext"_s, u"vtt"_s},
                                         {u"url"_s, u"https://example.invalid/en"_s},
                                         {u"name"_s, u"English"_s}}};
    // The id is the one in the link given to tessaro-clip, and the saved clip's name starts with
    // it.
    const QJsonObject info{{u"id"_s, u"aBc123_-XyZ"_s},
                           {u"subtitles"_s, QJsonObject{{u"en"_s, english}}}};
    // The info document travels as a string inside the scenario, so it is turned into compact JSON
    // text here and encoded a second time when the scenario itself is written.
    const QJsonObject metadata{
        {u"files"_s,
         QJsonArray{QJsonObject{
             {u"name"_s, u"metadata.info.json"_s},
             {u"text"_s, QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))}}}}};
    // The cue runs from second 1 to second 2, inside the section from 1 to 3, so it belongs to the
    // clip.
    const QJsonObject subtitles{
        {u"files"_s, QJsonArray{QJsonObject{
                         {u"fields"_s, QJsonObject{{u"ext"_s, u"en.vtt"_s}}},
                         {u"text"_s, u"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHello\n"_s}}}}};
    // Video and audio come as two separate files, each without the other stream, so a clip with
    // both needs them joined.
    const QJsonObject download{
        {u"files"_s, QJsonArray{mediaFile(u"137"_s, u"mp4"_s, true, false),
                                mediaFile(u"140"_s, u"m4a"_s, false, true)}}};
    // These keys are the same words that the clip test looks for in the fake's log of call kinds.
    return QJsonObject{
        {u"metadata"_s, metadata}, {u"subtitles-manual"_s, subtitles}, {u"download"_s, download}};
}

// Replaces an existing file and creates no folders, so the parent must be there. It returns false
// when the file cannot be opened or its permissions cannot be set.
bool writeFile(const QString &path, const QByteArray &data, bool executable = false) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(data);
    file.close();
    return !executable ||
           file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace

// initTestCase makes one installation that all cases share: cmake installs into a temporary
// prefix, provision-tools links the tools, and the fake's input files are put beside them. The
// cases then inspect or run that tree. Steps added to the setup must keep this order, because the
// script works on the installed private folder.
class TestInstalledProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Root of the installation, inside m_root and removed with it.
    QString m_prefix;
    // The folder lib/tessaro under the prefix, which holds the real executables; the entries in
    // bin/ are links to them.
    QString m_private;

    // Takes a path relative to the prefix, without a leading slash.
    [[nodiscard]] QString installed(const QString &path) const { return m_prefix + u'/' + path; }

    // Per-user folders of the test's own, as a fresh user would have them.
    [[nodiscard]] QProcessEnvironment userEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = m_root.filePath(u"home"_s);
        env.insert(u"HOME"_s, home);
        env.insert(u"XDG_CACHE_HOME"_s, home + u"/cache"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
        // Programs do not create TMPDIR themselves, so a test that needs it has to make home/tmp
        // first, as the clip test does.
        env.insert(u"TMPDIR"_s, home + u"/tmp"_s);
        // The loader searches this variable before an executable's RUNPATH, so a value left over
        // from the caller could hide an installation that does not find its own library.
        env.remove(u"LD_LIBRARY_PATH"_s);
        return env;
    }

    // The fake PATH that scripts/provision-tools links from: the fake yt-dlp, Debian's ffmpeg and
    // ffprobe and a stand-in deno, then the plain utilities of the system.
    [[nodiscard]] bool makeFakePath(const QString &folder) const {
        // The folder must not hold these names yet, because QFile::link does not replace an
        // existing file and returns false instead.
        QFile script(sourceDir() + u"/tests/support/fake-yt-dlp.py"_s);
        if (!QDir().mkpath(folder) || !script.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = script.readAll();
        // With a fixed interpreter path the fake does not depend on which python3 comes first on
        // the PATH of the program that starts it. Without /usr/bin/python3 the line stays as it
        // is.
        if (QFileInfo::exists(u"/usr/bin/python3"_s))
            text.replace("#!/usr/bin/env python3", "#!/usr/bin/python3");
        return writeFile(folder + u"/yt-dlp"_s, text, true) &&
               writeFile(folder + u"/deno"_s, "#!/bin/sh\n", true) &&
               QFile::link(QStandardPaths::findExecutable(u"ffmpeg"_s), folder + u"/ffmpeg"_s) &&
               QFile::link(QStandardPaths::findExecutable(u"ffprobe"_s), folder + u"/ffprobe"_s);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        // The space is deliberate: a path left unquoted in the install rules or in the script
        // would break in two here.
        m_prefix = m_root.filePath(u"prefix with space"_s);
        m_private = installed(u"lib/tessaro"_s);
        // --prefix overrides the prefix set when the build was configured, so nothing is written
        // to the system's folders.
        const Run install =
            runProcess(u"cmake"_s, {u"--install"_s, binaryDir(), u"--prefix"_s, m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));

        const QString path = m_root.filePath(u"path"_s);
        QVERIFY(makeFakePath(path));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The fake folder goes first, so its four tools win over installed ones of the same name,
        // while the rest of the PATH still supplies the utilities the script runs.
        env.insert(u"PATH"_s, path + u':' + env.value(u"PATH"_s));
        const Run provision = runProcess(
            u"/bin/bash"_s, {sourceDir() + u"/scripts/provision-tools"_s, m_private}, env);
        QVERIFY2(provision.exitCode == 0, qPrintable(provision.out + provision.err));
        // From here on the fake's logs hold the program's calls alone.
        QFile::remove(m_private + u"/tools/yt-dlp.log"_s);
        // The results of these removals are not checked, because a log that does not exist needs
        // no removing.
        QFile::remove(m_private + u"/tools/yt-dlp.kinds.log"_s);
        // writeFile makes no folders, so this relies on tools/ being there after the two steps
        // above.
        QVERIFY(writeFile(m_private + u"/tools/yt-dlp.source-dir"_s, sourceDir().toUtf8()));
        QVERIFY(writeFile(m_private + u"/tools/yt-dlp.scenario.json"_s,
                          QJsonDocument(scenario()).toJson()));
    }

    void layout_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("linkTarget"); // "" = a plain file or folder
        QTest::addRow("host link") << u"bin/tessaro"_s << u"../lib/tessaro/tessaro"_s;
        QTest::addRow("clip link") << u"bin/tessaro-clip"_s << u"../lib/tessaro/tessaro-clip"_s;
        QTest::addRow("host") << u"lib/tessaro/tessaro"_s << QString();
        QTest::addRow("clip") << u"lib/tessaro/tessaro-clip"_s << QString();
        QTest::addRow("app library") << u"lib/tessaro/libapp.so"_s << QString();
        QTest::addRow("tools folder") << u"lib/tessaro/tools"_s << QString();
        QTest::addRow("desktop entry")
            << u"share/applications/com.morvane.tessaro.desktop"_s << QString();
        QTest::addRow("metainfo") << u"share/metainfo/com.morvane.tessaro.metainfo.xml"_s
                                  << QString();
        QTest::addRow("scalable icon")
            << u"share/icons/hicolor/scalable/apps/com.morvane.tessaro.svg"_s << QString();
        // Both %1 take the same number, so 48 gives "hicolor/48x48/apps".
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            QTest::addRow("icon %d", size)
                << u"share/icons/hicolor/%1x%1/apps/com.morvane.tessaro.png"_s.arg(size)
                << QString();
    }

    void layout() {
        QFETCH(QString, path);
        QFETCH(QString, linkTarget);
        const QFileInfo info(installed(path));
        // exists() follows links, so a link with the right text but nothing at its end fails here.
        QVERIFY2(info.exists(), qPrintable(path));
        // readlink prints the target as stored. QFileInfo would turn it into an absolute path, and
        // the test could no longer tell a relative link from an absolute one.
        const QString target = info.isSymLink()
                                   ? runProcess(u"readlink"_s, {info.filePath()}).out.trimmed()
                                   : QString();
        QCOMPARE(target, linkTarget);
        if (path.endsWith(u".png"_s)) {
            // Counted from 0, part 3 of "share/icons/hicolor/48x48/apps/..." is "48x48", the same
            // form that identify prints as width x height. An icon saved in the wrong size folder
            // fails.
            const QString size = path.section(u'/', 3, 3);
            const Run identify =
                runProcess(u"identify"_s, {u"-format"_s, u"%wx%h"_s, info.filePath()});
            QCOMPARE(identify.out, size);
        }
    }

    // Run paths name the program's own folder only: nothing from the build tree, nothing absolute.
    void runPaths_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("runPath");
        // The loader replaces $ORIGIN with the folder of the real executable, also when it is
        // started through the link in bin/, so the app library beside it is found wherever the
        // prefix lies.
        QTest::addRow("tessaro") << u"tessaro"_s << u"$ORIGIN"_s;
        QTest::addRow("tessaro-clip") << u"tessaro-clip"_s << u"$ORIGIN"_s;
        // Empty means that the library carries no run path entry at all.
        QTest::addRow("libapp.so") << u"libapp.so"_s << QString();
    }

    void runPaths() {
        QFETCH(QString, file);
        QFETCH(QString, runPath);
        const Run readelf = runProcess(u"readelf"_s, {u"--dynamic"_s, m_private + u'/' + file});
        QCOMPARE(readelf.exitCode, 0);
        // From a line such as "(RUNPATH) Library runpath: [$ORIGIN]" this takes "$ORIGIN". Both
        // tags are accepted, since linkers write either one.
        static const QRegularExpression entry(uR"(\((?:RUNPATH|RPATH)\).*\[(.*)\])"_s);
        QStringList paths;
        for (auto it = entry.globalMatch(readelf.out); it.hasNext();)
            paths.append(it.next().captured(1));
        // No entry joins to an empty string, and a second entry adds ";" and its path, so anything
        // beyond the expected one fails.
        QCOMPARE(paths.join(u';'), runPath);
    }

    void installedClipCommandMakesAClip() {
        const QString outputFolder = m_root.filePath(u"clips"_s);
        QVERIFY(QDir().mkpath(outputFolder));
        // This is the TMPDIR that userEnvironment() names.
        QVERIFY(QDir().mkpath(m_root.filePath(u"home/tmp"_s)));
        // Started through the link in bin/, as a user would, so the program has to resolve the
        // link to find its tools.
        const Run clip = runProcess(installed(u"bin/tessaro-clip"_s),
                                    {u"-s"_s, u"1"_s, u"-e"_s, u"3"_s, u"-o"_s, outputFolder,
                                     u"--subs"_s, u"en"_s, u"https://youtu.be/aBc123_-XyZ"_s},
                                    userEnvironment());
        QVERIFY2(clip.exitCode == 0, qPrintable(clip.err));
        const QString saved = outputFolder + u"/aBc123_-XyZ_1-3.mkv"_s;
        // Standard output must be the saved path and a newline and nothing more, so messages
        // printed there would fail the test.
        QCOMPARE(clip.out, saved + u'\n');
        QVERIFY(QFileInfo(saved).size() > 0);

        // The tools were found beside the resolved executable, not beside the link in bin/.
        QFile log(m_private + u"/tools/yt-dlp.log"_s);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log holds one JSON array of arguments per line. The empty piece after the last
        // newline parses to an empty array and adds nothing.
        const QList<QByteArray> calls = log.readAll().split('\n');
        QStringList options;
        for (const QByteArray &line : calls) {
            const QJsonArray call = QJsonDocument::fromJson(line).array();
            // "--" ends the options, so the link that follows it is never taken for one.
            for (qsizetype i = 0; i < call.size() && call.at(i).toString() != u"--"_s; ++i) {
                // The option's value is the next argument. If there were none, at() would give an
                // undefined value, which reads as an empty string and fails the comparison.
                if (call.at(i).toString() == u"--ffmpeg-location"_s)
                    QCOMPARE(call.at(i + 1).toString(), m_private + u"/tools/ffmpeg.exe"_s);
                if (call.at(i).toString().startsWith(u"--"_s))
                    options.append(call.at(i).toString());
            }
        }
        QFile kinds(m_private + u"/tools/yt-dlp.kinds.log"_s);
        QVERIFY(kinds.open(QIODevice::ReadOnly));
        const QByteArray called = kinds.readAll();
        // The newline belongs to the word looked for, so a longer kind that merely begins with it
        // does not count.
        for (const char *kind : {"metadata\n", "subtitles-manual\n", "download\n"})
            QVERIFY2(called.contains(kind), called.constData());
        // scripts/provision-tools asks yt-dlp about every option the program passes it.
        QFile script(sourceDir() + u"/scripts/provision-tools"_s);
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(script.readAll());
        options.removeDuplicates();
        // The option must stand in the script right after a quote and be followed by a quote or
        // "=". Otherwise a short option would pass because a longer one starts with the same
        // letters.
        for (const QString &option : std::as_const(options))
            QVERIFY2(text.contains(u'"' + option + u'"') || text.contains(u'"' + option + u'='),
                     qPrintable(option + u" is not checked by scripts/provision-tools"_s));
    }

    void desktopEntryIsValid() {
        const QString entry = installed(u"share/applications/com.morvane.tessaro.desktop"_s);
        const Run validate = runProcess(u"desktop-file-validate"_s, {entry});
        if (validate.exitCode == -1 || validate.err.contains(u"No such file"_s))
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        // The output must be empty as well, so a warning fails the test even when the exit status
        // is 0.
        QVERIFY2(validate.exitCode == 0 && validate.out.isEmpty(), qPrintable(validate.out));

        // A desktop entry has the layout of an INI file, so QSettings can read it, with keys
        // written as "group/key".
        const QSettings desktop(entry, QSettings::IniFormat);
        // A bare name is looked up on the PATH, where the link bin/tessaro provides it.
        QCOMPARE(desktop.value(u"Desktop Entry/Exec"_s).toString(), u"tessaro"_s);
        QCOMPARE(desktop.value(u"Desktop Entry/Name"_s).toString(), u"Tessaro!"_s);
        // Icon holds a name without folder or extension. With "com.morvane.tessaro" the file
        // looked for is scalable/apps/com.morvane.tessaro.svg.
        const QString icon = desktop.value(u"Desktop Entry/Icon"_s).toString();
        QVERIFY(
            QFileInfo::exists(installed(u"share/icons/hicolor/scalable/apps/%1.svg"_s.arg(icon))));
    }

    void metainfoIsValid() {
        const QString metainfo = installed(u"share/metainfo/com.morvane.tessaro.metainfo.xml"_s);
        // --no-net keeps the result independent of the network, since links in the metadata are
        // then not fetched.
        const Run validate = runProcess(u"appstreamcli"_s,
                                        {u"validate"_s, u"--no-net"_s, u"--pedantic"_s, metainfo});
        if (validate.exitCode == -1)
            QSKIP("appstreamcli is not installed (appstream)");
        QVERIFY2(validate.exitCode == 0, qPrintable(validate.out + validate.err));
        QFile file(metainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The id must equal the file name of the installed desktop entry; software centres use it
        // to connect the two.
        QVERIFY(text.contains(
            u"<launchable type=\"desktop-id\">com.morvane.tessaro.desktop</launchable>"_s));
        // The upstream spelling has "-beta" where the Debian version has "~beta". The text stops
        // after the version's closing quote, so further attributes may follow.
        QVERIFY(text.contains(u"<release version=\"0.5.0-beta+1\""_s));
    }

    void installedWindowCarriesTheIcon() {
        if (qEnvironmentVariableIsEmpty("DISPLAY") ||
            QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            QSKIP("needs an X display (the suite runs under xvfb-run) and xdotool");
        QProcessEnvironment env = userEnvironment();
        // xdotool and xprop see X11 windows only, so the program must not pick another platform.
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        // No socket exists at this path, so the program cannot reach the session bus of whoever
        // runs the tests.
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + m_root.filePath(u"no-bus"_s));
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(installed(u"bin/tessaro"_s), {});
        QVERIFY(host.waitForStarted());
        QString window;
        QElapsedTimer timer;
        timer.start();
        // The wait ends when a window shows up, when the program exits early or after 60 seconds.
        // In the last two cases window stays empty and the check after the kill fails.
        while (window.isEmpty() && host.state() == QProcess::Running && timer.elapsed() < 60000) {
            // xdotool prints one window id per line, and the first is used.
            window = runProcess(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s,
                                               QString::number(host.processId())})
                         .out.section(u'\n', 0, 0);
            // qWait runs the event loop while it waits, which also lets host.state() notice that
            // the program has ended.
            if (window.isEmpty())
                QTest::qWait(100);
        }
        // The properties are read while the program runs, since its window disappears with it. The
        // checks wait until after the kill, so a failed one does not leave the program running.
        const QString icon =
            window.isEmpty() ? QString()
                             : runProcess(u"xprop"_s, {u"-id"_s, window, u"_NET_WM_ICON"_s}).out;
        const QString wmClass = window.isEmpty()
                                    ? QString()
                                    : runProcess(u"xprop"_s, {u"-id"_s, window, u"WM_CLASS"_s}).out;
        host.kill();
        host.waitForFinished();
        QVERIFY2(!window.isEmpty(), host.readAllStandardError().constData());
        // xprop heads each image with a line such as "Icon (48 x 48):", of which the width is
        // taken.
        static const QRegularExpression header(uR"(Icon \((\d+) x \d+\))"_s);
        QStringList sizes;
        for (auto it = header.globalMatch(icon); it.hasNext();)
            sizes.append(it.next().captured(1));
        // Every size of the icon; Qt's X11 window leaves out the 256 pixel one.
        QCOMPARE(sizes.join(u','), u"16,24,32,48,64,128"_s);

        // The desktop entry names the window's class, so that docks match the two.
        const QSettings desktop(installed(u"share/applications/com.morvane.tessaro.desktop"_s),
                                QSettings::IniFormat);
        // xprop prints the class names in quotes, so looking for the quoted name matches a whole
        // name and not a part of one.
        const QString startupClass = desktop.value(u"Desktop Entry/StartupWMClass"_s).toString();
        QVERIFY2(wmClass.contains(u'"' + startupClass + u'"'), qPrintable(wmClass));
    }
};

// The test itself needs no window system; the window belongs to the separate process it starts.
QTEST_GUILESS_MAIN(TestInstalledProgram)
#include "test_installed_program.moc"
