// Opening long paths piece by piece.
#include "LongPath.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Short paths go straight to open; longer ones are walked with openat, holding one folder
// descriptor at a time, and the caller's flags apply only to the final open.
int openLongPath(const char *path, int flags)
{
    const size_t length = std::strlen(path);
    if (length < PATH_MAX)
        return ::open(path, flags);
    int folder = AT_FDCWD;
    size_t at = 0;
    if (path[0] == '/') {
        folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return -1;
        at = 1;
    }
    for (;;) {
        if (length - at < PATH_MAX) {
            const int fd = ::openat(folder, path + at, flags);
            // close may overwrite errno, so the result of openat is saved first. AT_FDCWD is a
            // marker rather than an open descriptor and must not be closed.
            const int error = errno;
            if (folder != AT_FDCWD)
                ::close(folder);
            errno = error;
            return fd;
        }
        // The longest run of whole names that fits, ending at a "/".
        size_t cut = at + PATH_MAX - 1;
        // With PATH_MAX 4096 and at 0, the search starts at index 4095, so a piece has at most
        // 4095 bytes and leaves room for the terminating zero.
        while (cut > at && path[cut] != '/')
            --cut;
        if (cut == at) {
            if (folder != AT_FDCWD)
                ::close(folder);
            errno = ENAMETOOLONG; // one name alone is too long
            return -1;
        }
        const std::string piece(path + at, cut - at);
        const int next = ::openat(folder, piece.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        if (folder != AT_FDCWD)
            ::close(folder);
        if (next < 0) {
            errno = error;
            return -1;
        }
        folder = next;
        // Left on the slash, the next piece would begin with "/" and openat would ignore folder.
        at = cut + 1;
    }
}
