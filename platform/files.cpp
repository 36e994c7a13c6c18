// Files through POSIX calls: capped whole-file reads, exclusive creation, atomic
// replacement with fsync, and name conversion between CP866 and the locale's encoding.
#include "platform/files.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Writes all len bytes; 0 or the errno of the failure (a write that takes nothing is an
// EIO: the disk did not say why, but the bytes are not there).
int put_all(int fd, const char* data, std::size_t len) {
    std::size_t put = 0;
    while (put < len) {
        ssize_t r = write(fd, data + put, len - put);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        if (r == 0) return EIO;
        put += static_cast<std::size_t>(r);
    }
    return 0;
}

std::string dir_of(const std::string& path) {
    std::size_t s = path.rfind('/');
    if (s == std::string::npos) return ".";
    if (s == 0) return "/";
    return path.substr(0, s);
}

// The directory entry must reach the disk too, or a crash after the rename can bring back
// the old name or lose the new one: 0, or the errno of the failure. File systems that
// cannot sync a directory say EINVAL, and there is nothing more to do on them.
int sync_dir(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    int rc = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    close(fd);
    return rc;
}

// A link the kernel itself would not follow (fs.protected_symlinks): one in a sticky
// world-writable directory such as /tmp, owned neither by the user nor by the directory's
// owner, may have been planted there by anyone.
bool planted(const std::string& link, const struct stat& st) {
    struct stat dir;
    if (stat(dir_of(link).c_str(), &dir) != 0) return true;
    bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return shared && st.st_uid != geteuid() && st.st_uid != dir.st_uid;
}

// The name a replacement must be renamed onto: the file at the end of a chain of symbolic
// links (a link that leads nowhere yet gives the name it points at), so that the link
// stays and keeps working. Relative link targets count from the link's own directory.
// The links are followed here rather than by the kernel, so its rule for shared
// directories is applied here as well.
int resolve(const char* name, std::string* out) {
    std::string path = name;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            *out = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            *out = path;
            return 0;
        }
        if (planted(path, st)) return EACCES;
        char buf[PATH_MAX];
        ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
        if (n < 0) return errno;
        buf[n] = 0;
        std::string target = buf;
        if (target.empty()) return ENOENT;
        if (target[0] != '/') {
            std::string dir = dir_of(path);
            target = (dir == "/" ? "/" : dir + "/") + target;
        }
        path = target;
    }
    return ELOOP;
}

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int convert(const char* to, const char* from, const char* in, char* out, std::size_t outsize) {
    if (outsize == 0) return E2BIG;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return EILSEQ;
    std::string src = in;
    char* ip = src.data();
    std::size_t il = src.size();
    char* op = out;
    std::size_t ol = outsize - 1;   // room for the NUL
    int rc = 0;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1))
        rc = errno == E2BIG ? E2BIG : EILSEQ;   // EINVAL: the text ends inside a character
    else if (iconv(cd, nullptr, nullptr, &op, &ol) == static_cast<std::size_t>(-1))
        rc = E2BIG;                              // a stateful encoding's closing shift
    iconv_close(cd);
    if (rc != 0) {
        out[0] = 0;
        return rc;
    }
    *op = 0;
    return 0;
}
}  // namespace

long file_size(const char* name) {
    struct stat st;
    if (stat(name, &st) != 0) return -errno;
    if (S_ISDIR(st.st_mode)) return -EISDIR;
    if (!S_ISREG(st.st_mode)) return -EINVAL;
    return static_cast<long>(st.st_size);
}

bool file_taken(const char* name) {
    struct stat st;
    return lstat(name, &st) == 0 || errno != ENOENT;
}

long file_read(const char* name, char* buf, std::size_t size) {
    // O_NONBLOCK: a pipe planted under the name must not hang the program in open.
    int fd = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -errno;
    struct stat st;
    int e = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : EINVAL;
    if (e != 0) {
        close(fd);
        return -e;
    }
    std::size_t got = 0;
    int err = 0;
    while (got < size) {
        ssize_t r = read(fd, buf + got, size - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) err = errno;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    if (err == 0 && got == size) {
        // One byte more tells a file of exactly `size` bytes from a longer one; the size
        // from fstat is not trusted, the file may grow while it is read.
        char probe;
        ssize_t r;
        do r = read(fd, &probe, 1);
        while (r < 0 && errno == EINTR);
        if (r > 0) err = EFBIG;
    }
    close(fd);
    if (err != 0) return -err;
    return static_cast<long>(got);
}

int file_create(const char* name, const char* data, std::size_t len) {
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    int rc = put_all(fd, data, len);
    if (rc == 0 && fsync(fd) != 0) rc = errno;
    if (close(fd) != 0 && rc == 0) rc = errno;
    if (rc == 0) rc = sync_dir(dir_of(name));
    if (rc != 0) {
        unlink(name);
        return rc;
    }
    return 0;
}

int file_replace(const char* name, const char* data, std::size_t len, bool* in_place) {
    if (in_place) *in_place = false;
    std::string target;
    int rc = resolve(name, &target);
    if (rc != 0) return rc;
    struct stat st;
    mode_t mode = new_file_mode();
    bool existed = stat(target.c_str(), &st) == 0;
    if (existed) {
        if (!S_ISREG(st.st_mode)) return EINVAL;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return errno;
    }
    std::string dir = dir_of(target);
    std::size_t slash = target.rfind('/');
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                      "." + base + ".XXXXXX";
    // mkostemp opens with O_EXCL under a fresh random name: nothing planted in the
    // directory beforehand can be the file written.
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    rc = put_all(fd, data, len);
    if (rc == 0 && fchmod(fd, mode) != 0) rc = errno;
    if (rc == 0 && fsync(fd) != 0) rc = errno;
    if (close(fd) != 0 && rc == 0) rc = errno;
    if (rc != 0) {
        unlink(tmp.c_str());
        return rc;
    }
    // The old file must be able to come back should the directory fail to reach the disk:
    // it is swapped out rather than replaced; where the file system cannot swap, it keeps
    // a second name (a hard link beside it) while the new file is renamed over it.
    bool swapped = existed && renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
    std::string kept;   // the old file's second name, when it has one
    if (existed && !swapped) {
        kept = tmp + "o";
        if (link(target.c_str(), kept.c_str()) != 0) kept.clear();
    }
    if (!swapped && std::rename(tmp.c_str(), target.c_str()) != 0) {
        rc = errno;
        unlink(tmp.c_str());
        if (!kept.empty()) unlink(kept.c_str());
        return rc;
    }
    rc = sync_dir(dir);
    // Done, or not known to be on the disk: the old file back under its name (swapped
    // back, renamed back from its second name, or, where there was none, the new one gone).
    bool back = rc == 0;
    if (rc != 0) {
        if (swapped)
            back = renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
        else if (!kept.empty())
            back = std::rename(kept.c_str(), target.c_str()) == 0;
        else if (!existed)
            back = unlink(target.c_str()) == 0;
        // Nothing brings the old one back: the new content stays under the name, and the
        // caller is told so.
        if (!back && in_place) *in_place = true;
    }
    if (swapped) unlink(tmp.c_str());   // the old file, or the new one swapped back out
    if (!kept.empty() && (rc == 0 || !back)) unlink(kept.c_str());
    return rc;
}

int file_remove(const char* name) { return unlink(name) == 0 ? 0 : errno; }

int name_to_locale(const char* cp, char* out, std::size_t outsize) {
    return convert(nl_langinfo(CODESET), "CP866", cp, out, outsize);
}

int locale_to_cp866(const char* loc, char* out, std::size_t outsize) {
    return convert("CP866", nl_langinfo(CODESET), loc, out, outsize);
}
