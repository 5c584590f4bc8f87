// Another process sharing the source cache: takes the lock of one entry the way a run does,
// says "held" (or "busy" when it could not) on standard output, and keeps the lock until its
// standard input closes. Arguments: the cache location and the entry folder's name; or
// --work-folder and a folder, to make and hold a run's work folder there ("held PATH").
#include "services/pipeline/source_cache.h"
#include "services/pipeline/work_folders.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: cache_entry_holder CACHE-LOCATION ENTRY-NAME\n"
                             "       cache_entry_holder --work-folder PARENT\n");
        return 2;
    }
    const QString first = QString::fromLocal8Bit(argv[1]);
    const QString second = QString::fromLocal8Bit(argv[2]);
    std::shared_ptr<void> lock;
    if (first == QLatin1String("--work-folder")) {
        const tessaro::workFolders::WorkFolder folder = tessaro::workFolders::create(second);
        lock = folder.lock;
        std::printf("held %s\n", qPrintable(folder.path));
    } else {
        const tessaro::SourceCache cache(first);
        lock = cache.tryLock(second);
        std::printf(lock ? "held\n" : "busy\n");
    }
    std::fflush(stdout);
    if (!lock)
        return 1;
    // Blocks until the test closes the pipe (or kills this process, leaving a stale lock).
    while (std::getchar() != EOF) {
    }
    return 0;
}
