// Another process sharing the source cache: takes the lock of one entry the way a run does,
// says "held" (or "busy" when it could not) on standard output, and keeps the lock until its
// standard input closes. Arguments: the cache location and the entry folder's name.
#include "services/source_cache.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: cache_entry_holder CACHE-LOCATION ENTRY-NAME\n");
        return 2;
    }
    const tessaro::SourceCache cache(QString::fromLocal8Bit(argv[1]));
    const tessaro::SourceCache::EntryLock lock = cache.tryLock(QString::fromLocal8Bit(argv[2]));
    std::printf(lock ? "held\n" : "busy\n");
    std::fflush(stdout);
    if (!lock)
        return 1;
    // Blocks until the test closes the pipe (or kills this process, leaving a stale lock).
    while (std::getchar() != EOF) {
    }
    return 0;
}
