// A throw-away `tools` folder for tests: the fake yt-dlp, Debian's ffmpeg and ffprobe, a deno
// stub, and access to what the fake was asked to do (see README.md beside this file).
#pragma once

#include "services/tools/bundled_tools.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tessaro::test {

class FakeTools {
public:
    FakeTools();

    // False when the folder could not be made; the constructor has already warned why.
    [[nodiscard]] bool isValid() const { return m_valid; }
    // The temporary folder that holds tools/ (free for the test's own files).
    [[nodiscard]] QString rootDirectory() const { return m_root.path(); }
    [[nodiscard]] QString toolsDirectory() const;
    [[nodiscard]] BundledTools tools() const { return BundledTools(toolsDirectory()); }

    // What the next yt-dlp calls do, by call kind. Replaces the previous scenario.
    void setScenario(const QJsonObject &scenario);
    // The argument vector of every yt-dlp call so far, oldest first.
    [[nodiscard]] QList<QStringList> calls() const;
    // The kind of every call so far ("metadata", "download", "subtitles-manual", ...).
    [[nodiscard]] QStringList callKinds() const;

    // The version the fake yt-dlp reports (and its self-update replaces); today's date until set.
    void setYtDlpVersion(const QString &version);
    [[nodiscard]] QString ytDlpVersion() const;

private:
    QTemporaryDir m_root;
    bool m_valid = false;
};

struct MediaSpec {
    bool video = true;
    bool audio = true;
    double duration = 2;
    int width = 160;
    int height = 120;
    int rate = 25;
};

// The samples of what yt-dlp prints when it fails (fixtures/yt-dlp-failures.json, by name: its
// "stderr", "exitCode", "advice" and "source"); empty, after a warning, when unreadable.
[[nodiscard]] QJsonObject ytDlpFailureSamples();

// Writes a small media file with the real ffmpeg; the container follows the file's ending.
// Returns false (after a warning with ffmpeg's message) when ffmpeg fails.
bool makeMedia(const QString &path, const MediaSpec &media = {});

} // namespace tessaro::test
