// Loaded into a program with LD_PRELOAD: every write into a file under the folder named by
// TESSARO_SLOW_WRITES_UNDER waits 200 ms first, so that a test can kill the program for certain
// while it copies a file into that folder. Other writes pass straight through.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" ssize_t write(int fd, const void *data, size_t size) {
    using Write = ssize_t (*)(int, const void *, size_t);
    static const auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const char *under = std::getenv("TESSARO_SLOW_WRITES_UNDER");
    if (under != nullptr && *under != '\0') {
        char link[64];
        char path[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = readlink(link, path, sizeof path - 1);
        if (length > 0) {
            path[length] = '\0';
            if (std::strncmp(path, under, std::strlen(under)) == 0) {
                const timespec pause{0, 200'000'000};
                nanosleep(&pause, nullptr);
            }
        }
    }
    return next(fd, data, size);
}
