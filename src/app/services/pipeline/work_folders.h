// The work folders of clip runs ("yt-clip-*" in the temp folder), of subtitle listings
// ("tessaro-catalog-*") and of yt-dlp calls' cookie copies ("tessaro-cookies-*"). Each run holds a
// lock beside its folder for as long as it lasts, so that what a run left behind when it died (a
// crash, a kill, a power cut) can be told from what a live run uses, in this process or in another
// copy of the program, and removed: its work folder, which can hold a whole downloaded source, and
// the hidden partial clip it was writing into an output folder.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace tessaro::workFolders {

// The start of every clip run's work folder name.
[[nodiscard]] QString prefix();
// The start of every subtitle listing's work folder name.
[[nodiscard]] QString catalogPrefix();
// The start of the name of the private folder that holds a yt-dlp call's copy of the user's
// cookies file.
[[nodiscard]] QString cookiesPrefix();

struct WorkFolder {
    QString path;
    // Held while the run lasts; a lock whose process has gone is stale.
    std::shared_ptr<QLockFile> lock;
};

// Creates a new work folder in `parent`, its name starting with `namePrefix`, with its lock held.
// Raises FileSystemFailure.
[[nodiscard]] WorkFolder create(const QString &parent, const QString &namePrefix = prefix());

// Removes every work folder (of either kind) in `parent` whose lock no live process holds, with
// its lock, and yields how many went. A folder that cannot be removed stays for the next sweep.
int sweepDead(const QString &parent);

// Starts sweepDead on a pool thread and returns at once: for the start of a program.
void sweepDeadInBackground(const QString &parent);

// Removes the partial clips in `outputFolder` (".name.mkv.partial-yt-clip-…") whose run, whose
// work folder lived in `workParent`, no live process holds, and yields how many went.
int sweepDeadPartials(const QString &outputFolder, const QString &workParent);

} // namespace tessaro::workFolders
