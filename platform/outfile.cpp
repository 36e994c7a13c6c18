// Where a file named on a command line goes: through standard output when it names it, in
// place where a file cannot be replaced, else replaced whole (platform/files.h).
#include "platform/outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

outplace out_place(const char* name) {
    if (std::strcmp(name, "-") == 0) return to_stdout;
    struct stat st, out;
    if (stat(name, &st) != 0) return replaced;   // nothing there yet: a new file
    if (fstat(1, &out) == 0 && st.st_dev == out.st_dev && st.st_ino == out.st_ino) return to_stdout;
    return S_ISREG(st.st_mode) ? replaced : in_place;
}

int out_in_place(const char* name, const char* data, std::size_t len) {
    int fd = open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    while (len > 0) {
        ssize_t n = write(fd, data, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        len -= static_cast<std::size_t>(n);
    }
    if (close(fd) != 0 && err == 0) err = errno;
    return err;
}
