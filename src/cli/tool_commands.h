// tessaro-clip --tools and --update-yt-dlp: the tools folder's versions, and the update of its
// yt-dlp, without a clip.
#pragma once

#include "command_line.h"

#include "services/tools/bundled_tools.h"

#include <QCoroTask>

namespace tessaro {

// One line per tool on standard output: name, version (yt-dlp with its age) or what is wrong,
// and path, separated by tabs. Yields 1 when a tool is missing or not working, else 0.
QCoro::Task<int> printTools(BundledTools tools);
// Steps on standard error, the result on standard output (or as an error). Yields 0 when yt-dlp
// was updated or is already current, else 1.
QCoro::Task<int> updateYtDlp(BundledTools tools);

// Runs the command in the application's event loop and yields its exit code.
int runToolCommand(CommandLine::Action action);

} // namespace tessaro
