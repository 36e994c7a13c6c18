// Whole files read into memory up to a cap, for the library's files and the plain edge
// files alike.
#include "input/wholefile.h"

#include <cerrno>

#include "memory/alloc.h"
#include "platform/files.h"

char* readall(const char* name, std::size_t cap, long* size, int* err) {
    *size = 0;
    long n = file_size(name);
    if (err) *err = n < 0 ? static_cast<int>(-n) : 0;
    if (n < 0) return nullptr;
    if (static_cast<unsigned long>(n) > cap) {
        *size = -1;
        return nullptr;
    }
    // One byte of room above the size found, so a file that grew since is seen as longer
    // (and refused) rather than cut short.
    std::size_t room = static_cast<std::size_t>(n) + 1;
    if (room > cap) room = cap;
    char* buf = static_cast<char*>(salloc(room + 1, 1));
    long got = file_read(name, buf, room);
    if (got < 0) {
        sfree(buf);
        if (got == -EFBIG) *size = -1;
        if (err) *err = static_cast<int>(-got);
        return nullptr;
    }
    *size = got;
    return buf;
}
