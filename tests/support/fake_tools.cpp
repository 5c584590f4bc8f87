/*
 * Builds a temporary tools folder in which a Python script takes yt-dlp's place next to links to
 * the real ffmpeg and ffprobe, and makes small media files for tests. The constructor has to
 * succeed first, since the other members work on files in its folder. Tests steer the script by
 * writing a scenario and a version beside it, and learn what it was asked from its logs. Those
 * files are the only shared state: each question reads them again, so changes made by a running
 * script are seen.
 */
#include "fake_tools.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tessaro::test {

namespace {

// The fixed path is tried before PATH, so a shim found earlier on PATH is not picked. The result
// is empty when neither place has the tool.
QString systemTool(const QString &name) {
    const QString debian = u"/usr/bin/"_s + name;
    if (QFileInfo(debian).isExecutable())
        return debian;
    return QStandardPaths::findExecutable(name);
}

// Sets the complete set of permissions rather than adding to the present ones: the owner may do
// everything, others may read and run.
bool makeExecutable(const QString &path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
}

// A failure is both printed and returned, because setScenario() and setYtDlpVersion() drop the
// result and the warning is then its only trace. Empty content is no failure: write() returns 0
// and only a negative count is one.
bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
        qWarning("FakeTools: cannot write %s: %s", qPrintable(path),
                 qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// A file that does not exist gives an empty list, so asking for the calls before the first one is
// not an error.
QStringList readLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

// The fake as installed: Debian's interpreter named directly where there is one, since a
// version manager's shim on PATH can add half a second to every call.
QByteArray fakeYtDlpScript() {
    QFile file(QStringLiteral(TESSARO_TEST_SUPPORT_DIR) + u"/fake-yt-dlp.py"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("FakeTools: cannot read %s", qPrintable(file.fileName()));
        return {};
    }
    QByteArray script = file.readAll();
    // Replaces the bytes before the first newline and keeps the newline itself. With
    // "#!/usr/bin/env python3" as the first line, indexOf() gives 22, exactly the length of that
    // line.
    if (QFileInfo(u"/usr/bin/python3"_s).isExecutable() && script.startsWith("#!"))
        script.replace(0, script.indexOf('\n'), "#!/usr/bin/python3");
    return script;
}

} // namespace

FakeTools::FakeTools() : m_root(QDir::tempPath() + u"/tessaro-fake-tools-XXXXXX"_s) {
    if (!m_root.isValid()) {
        qWarning("FakeTools: no temporary folder: %s", qPrintable(m_root.errorString()));
        return;
    }
    const QString tools = toolsDirectory();
    const QByteArray script = fakeYtDlpScript();
    bool ok =
        !script.isEmpty() && QDir().mkpath(tools) && writeFile(tools + u"/yt-dlp.exe"_s, script) &&
        makeExecutable(tools + u"/yt-dlp.exe"_s) &&
        writeFile(tools + u"/yt-dlp.source-dir"_s, QByteArrayLiteral(TESSARO_SOURCE_TREE) + '\n') &&
        writeFile(tools + u"/deno.exe"_s,
                  "#!/bin/sh\n[ \"$1\" = --version ] && echo 'deno 2.1.4 (stable, release, "
                  "x86_64-unknown-linux-gnu)'\nexit 0\n") &&
        makeExecutable(tools + u"/deno.exe"_s);
    for (const QString &name : {u"ffmpeg"_s, u"ffprobe"_s}) {
        const QString real = systemTool(name);
        if (real.isEmpty()) {
            qWarning("FakeTools: %s not found", qPrintable(name));
            ok = false;
        } else {
            // The link stands to the left of `ok`, so it is tried even after an earlier failure.
            ok = QFile::link(real, tools + u'/' + name + u".exe"_s) && ok;
        }
    }
    if (!ok)
        qWarning("FakeTools: could not set up %s", qPrintable(tools));
    m_valid = ok;
}

QString FakeTools::toolsDirectory() const {
    return m_root.path() + u"/tools"_s;
}

// Replaces the whole scenario; nothing from an earlier call is merged in.
void FakeTools::setScenario(const QJsonObject &scenario) {
    writeFile(toolsDirectory() + u"/yt-dlp.scenario.json"_s, QJsonDocument(scenario).toJson());
}

// Each log line is a JSON array holding one call's arguments, so ["--update-to","stable"] becomes
// a list of two strings. A line that is no array still adds an empty entry, which keeps the
// positions of the other calls.
QList<QStringList> FakeTools::calls() const {
    QList<QStringList> calls;
    for (const QString &line : readLines(toolsDirectory() + u"/yt-dlp.log"_s)) {
        QStringList arguments;
        for (const QJsonValue &argument : QJsonDocument::fromJson(line.toUtf8()).array())
            arguments.append(argument.toString());
        calls.append(arguments);
    }
    return calls;
}

QStringList FakeTools::callKinds() const {
    return readLines(toolsDirectory() + u"/yt-dlp.kinds.log"_s);
}

void FakeTools::setYtDlpVersion(const QString &version) {
    writeFile(toolsDirectory() + u"/yt-dlp.version"_s, version.toUtf8() + '\n');
    // As a replaced program file would: a new modification time, one second on, so that readers
    // that remember the file's time see the change even within one clock tick.
    QFile program(toolsDirectory() + u"/yt-dlp.exe"_s);
    // ReadWrite leaves the script's content alone, where WriteOnly by itself would truncate it.
    // The file has to be open for its time to be set.
    if (program.open(QIODevice::ReadWrite)) {
        const QDateTime before = program.fileTime(QFileDevice::FileModificationTime);
        // Counts from the file's own time and not from the clock, so repeated calls keep moving
        // it: 12:00:00 becomes 12:00:01, then 12:00:02.
        program.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime);
    }
}

// Without a version file the answer is today's date in yt-dlp's own version form. Trimming removes
// the newline that setYtDlpVersion() adds.
QString FakeTools::ytDlpVersion() const {
    QFile file(toolsDirectory() + u"/yt-dlp.version"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QDate::currentDate().toString(u"yyyy.MM.dd"_s);
    return QString::fromUtf8(file.readAll()).trimmed();
}

// The extension of `path` chooses the codecs, and an audio extension drops the picture even when
// `media.video` is set. Blocks until ffmpeg has ended.
bool makeMedia(const QString &path, const MediaSpec &media) {
    const QString ext = QFileInfo(path).suffix().toLower();
    const bool audioOnly = ext == u"m4a"_s || ext == u"mp3"_s || ext == u"opus"_s ||
                           ext == u"ogg"_s || ext == u"wav"_s;
    const bool video = media.video && !audioOnly;
    const QString duration = QString::number(media.duration);
    QStringList args{u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s};
    // ffmpeg applies options to the next file named, so the inputs come first, then the codecs,
    // then the output path. A width of 320, height of 180, rate of 25 and duration of 2 give
    // "testsrc=size=320x180:rate=25:duration=2".
    if (video)
        args << u"-f"_s << u"lavfi"_s << u"-i"_s
             << u"testsrc=size=%1x%2:rate=%3:duration=%4"_s.arg(media.width)
                    .arg(media.height)
                    .arg(media.rate)
                    .arg(duration);
    if (media.audio)
        args << u"-f"_s << u"lavfi"_s << u"-i"_s
             << u"sine=frequency=440:sample_rate=48000:duration=%1"_s.arg(duration);
    if (video) {
        // WebM does not take H.264 or AAC, hence VP8 here and Opus below.
        if (ext == u"webm"_s)
            args << u"-c:v"_s << u"libvpx"_s << u"-deadline"_s << u"realtime"_s << u"-cpu-used"_s
                 << u"8"_s;
        else
            args << u"-c:v"_s << u"libx264"_s << u"-preset"_s << u"ultrafast"_s;
        // The test picture is generated as RGB; without this x264 would keep full colour
        // resolution, which many players cannot show.
        args << u"-pix_fmt"_s << u"yuv420p"_s;
    }
    if (media.audio) {
        // WAV gets no codec and so falls to ffmpeg's default for it; extensions not named here,
        // such as mp4 or m4a, get AAC.
        if (ext == u"webm"_s || ext == u"opus"_s)
            args << u"-c:a"_s << u"libopus"_s;
        else if (ext == u"mp3"_s)
            args << u"-c:a"_s << u"libmp3lame"_s;
        else if (ext == u"ogg"_s)
            args << u"-c:a"_s << u"libvorbis"_s;
        else if (ext != u"wav"_s)
            args << u"-c:a"_s << u"aac"_s;
        args << u"-b:a"_s << u"64k"_s;
    }
    args << path;

    QProcess ffmpeg;
    // ffmpeg writes its errors to stderr; merging the channels lets readAll() put them in the
    // warning.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(systemTool(u"ffmpeg"_s), args);
    // waitForFinished() is false both when ffmpeg could not be started and when it is still
    // running after 60 seconds.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        qWarning("makeMedia: ffmpeg failed for %s: %s %s", qPrintable(path),
                 qPrintable(ffmpeg.errorString()), ffmpeg.readAll().constData());
        return false;
    }
    return true;
}

// An unreadable file gives an empty object and a warning; broken JSON or an absent "samples" entry
// gives an empty object silently.
QJsonObject ytDlpFailureSamples() {
    QFile file(QStringLiteral(TESSARO_TEST_SUPPORT_DIR) + u"/fixtures/yt-dlp-failures.json"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("yt-dlp failure samples: %s", qPrintable(file.errorString()));
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object().value(u"samples"_s).toObject();
}

} // namespace tessaro::test
