// What the tools folder holds: the state and version of one external tool, read from the tool's
// own version output, and the words in which the program shows it. yt-dlp's version is its
// release date, so its age tells whether it is likely to still work with the video service.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace tessaro {

// A yt-dlp older than this many days gets a hint to update it when something fails with it.
inline constexpr int oldYtDlpDays = 60;

struct ToolStatus {
    enum class State { available, missing, broken };

    QString name; // "yt-dlp", "ffmpeg", "ffprobe" or "deno"
    QString path;
    State state = State::missing;
    // The version as the tool prints it; empty unless available.
    QString version;
    // Why the tool is missing or broken, one line; empty when available.
    QString problem;
    // yt-dlp only: the release date its version names, and the days from it to today (never
    // below 0, for a clock behind the release).
    std::optional<QDate> releaseDate;
    std::optional<int> ageDays;

    [[nodiscard]] bool isAvailable() const { return state == State::available; }
    [[nodiscard]] bool isOld() const { return ageDays && *ageDays > oldYtDlpDays; }
};

// The option a tool answers with its version: ffmpeg and ffprobe spell it with one dash, yt-dlp
// and deno with two.
[[nodiscard]] QString versionOption(const QString &tool);

// The version in a tool's answer to its version option: yt-dlp's first line, the word after
// "ffmpeg version" / "ffprobe version", the word after "deno". None when it has no version.
[[nodiscard]] std::optional<QString> versionFromOutput(const QString &name, const QString &output);

// yt-dlp's versions are dates: 2025.11.12, or 2025.11.12.233006 for a nightly build.
[[nodiscard]] std::optional<QDate> ytDlpReleaseDate(const QString &version);

// Fills releaseDate and ageDays of an available yt-dlp against `today`.
void applyYtDlpAge(ToolStatus &status, const QDate &today);

// The version as shown to the user, with yt-dlp's age ("2025.11.12, 34 days old"), or what is
// wrong ("missing", "not working: …").
[[nodiscard]] QString toolStateText(const ToolStatus &status);

// The hint given beside a failure when yt-dlp is more than 60 days old; none otherwise.
[[nodiscard]] std::optional<QString> oldYtDlpHint(const ToolStatus &status);

} // namespace tessaro
