// The wrapped system calls (linked with --wrap, see CMakeLists.txt) and their fault switches.
#include "tests/fault/shim.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace shim {
int fail_fsync_file = 0, fail_fsync_dir = 0;
int refuse_exchange = 0, refuse_link = 0;
int dir_fsyncs_first = 0;
bool logging = false;
std::vector<std::string> log;
// Starts at -1 rather than 0, since 0 means a device that refuses from the very first frame.
long device_frames = -1;
long long first_refusal_ns = 0, closed_ns = 0;
int beeps = 0;
int signal_before_wait = 0;
bool input_gone = false;

long long now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The switches are global to the process, so one left set would carry over into the next test and
// into the checks after a fault. A switch added above needs its line here too.
void reset() {
    fail_fsync_file = fail_fsync_dir = 0;
    refuse_exchange = refuse_link = 0;
    dir_fsyncs_first = 0;
    logging = false;
    log.clear();
    device_frames = -1;
    first_refusal_ns = closed_ns = 0;
    beeps = 0;
    signal_before_wait = 0;
    input_gone = false;
}
}  // namespace shim

namespace {
// A descriptor that fstat cannot examine counts as no directory, so __wrap_fsync treats it as a
// file.
bool is_dir(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}
bool is_file(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

extern "C" {
// With --wrap the linker sends calls of fsync to __wrap_fsync and resolves __real_fsync to the
// system's own; the other pairs work alike.
int __real_fsync(int fd);
ssize_t __real_write(int fd, const void* buf, size_t n);
int __real_rename(const char* a, const char* b);
int __real_renameat2(int da, const char* a, int db, const char* b, unsigned flags);
int __real_poll(pollfd* fds, nfds_t n, int timeout);
int __real_link(const char* a, const char* b);
snd_pcm_sframes_t __real_snd_pcm_writei(snd_pcm_t* pcm, const void* buf, snd_pcm_uframes_t n);
int __real_snd_pcm_close(snd_pcm_t* pcm);
// ... and the wraps the linker puts in their place.
int __wrap_fsync(int fd);
int __wrap_link(const char* a, const char* b);
ssize_t __wrap_write(int fd, const void* buf, size_t n);
int __wrap_rename(const char* a, const char* b);
int __wrap_renameat2(int da, const char* a, int db, const char* b, unsigned flags);
int __wrap_poll(pollfd* fds, nfds_t n, int timeout);
snd_pcm_sframes_t __wrap_snd_pcm_writei(snd_pcm_t* pcm, const void* buf, snd_pcm_uframes_t n);
int __wrap_snd_pcm_close(snd_pcm_t* pcm);
void __wrap__Z9term_beepv();

int __wrap_fsync(int fd) {
    bool dir = is_dir(fd);
    // Logged before the fault is decided, so a flush that is made to fail is in the log too.
    if (shim::logging) shim::log.push_back(dir ? "fsync dir" : "fsync file");
    int fail = dir ? shim::fail_fsync_dir : shim::fail_fsync_file;
    // Counts down only while a directory fault is set. With dir_fsyncs_first = 1 and
    // fail_fsync_dir = EIO the first directory flush works, and the second and later ones fail.
    if (dir && fail && shim::dir_fsyncs_first > 0) {
        --shim::dir_fsyncs_first;
        fail = 0;
    }
    if (fail) {
        errno = fail;
        return -1;
    }
    return __real_fsync(fd);
}

// Also called from signal handlers: nothing but the real call unless a file test logs.
ssize_t __wrap_write(int fd, const void* buf, size_t n) {
    if (shim::logging && fd > 2 && is_file(fd)) shim::log.push_back("write");
    return __real_write(fd, buf, n);
}

int __wrap_rename(const char* a, const char* b) {
    if (shim::logging) shim::log.push_back("rename");
    return __real_rename(a, b);
}

int __wrap_renameat2(int da, const char* a, int db, const char* b, unsigned flags) {
    // A refused exchange returns before the logging and leaves no entry; one let through is logged
    // as a plain "rename". Other flags pass even while exchanges are refused.
    if ((flags & RENAME_EXCHANGE) && shim::refuse_exchange) {
        errno = shim::refuse_exchange;
        return -1;
    }
    if (shim::logging) shim::log.push_back("rename");
    return __real_renameat2(da, a, db, b, flags);
}

int __wrap_link(const char* a, const char* b) {
    if (shim::refuse_link) {
        errno = shim::refuse_link;
        return -1;
    }
    return __real_link(a, b);
}

int __wrap_poll(pollfd* fds, nfds_t n, int timeout) {
    if (shim::signal_before_wait && timeout != 0) {
        int sig = shim::signal_before_wait;
        // Cleared before the raise, so the signal comes once. raise() returns only after a handler
        // has run, so the poll below starts too late to be interrupted by it.
        shim::signal_before_wait = 0;
        raise(sig);
    }
    if (shim::input_gone) {
        for (nfds_t i = 0; i < n; ++i)
            if (fds[i].fd == STDIN_FILENO) {
                // A real poll without waiting still fills in the other descriptors, so a wake-up
                // on one of them is seen. When it finds nothing or fails, 1 is returned for
                // standard input.
                int r = __real_poll(fds, n, 0);
                fds[i].revents = POLLIN;   // ready, and never a hang-up
                return r > 0 ? r : 1;
            }
    }
    return __real_poll(fds, n, timeout);
}

snd_pcm_sframes_t __wrap_snd_pcm_writei(snd_pcm_t* pcm, const void* buf, snd_pcm_uframes_t n) {
    if (shim::device_frames < 0) return __real_snd_pcm_writei(pcm, buf, n);
    if (shim::device_frames > 0) {
        // With 100 frames left and writes of 64, the first takes 64, the second is cut to 36, and
        // the third is refused. Only frames really taken are subtracted; an error leaves the count
        // alone.
        snd_pcm_uframes_t take = n < static_cast<snd_pcm_uframes_t>(shim::device_frames)
                                     ? n
                                     : static_cast<snd_pcm_uframes_t>(shim::device_frames);
        snd_pcm_sframes_t r = __real_snd_pcm_writei(pcm, buf, take);
        if (r > 0) shim::device_frames -= r;
        return r;
    }
    long long now = shim::now_ns();
    // Zero marks "no refusal yet", so the first refusal measures a wait of 0 and gives -EAGAIN.
    // ALSA returns its errors as negative codes, so errno is not set.
    if (!shim::first_refusal_ns) shim::first_refusal_ns = now;
    return now - shim::first_refusal_ns > 2000000000LL ? -EIO : -EAGAIN;
}

int __wrap_snd_pcm_close(snd_pcm_t* pcm) {
    // Only the first close is timed, and before the real call, so time spent inside that call is
    // not counted.
    if (!shim::closed_ns) shim::closed_ns = shim::now_ns();
    return __real_snd_pcm_close(pcm);
}
}  // extern "C"

// term_beep() of the platform, by its linker name.
extern "C" void __real__Z9term_beepv();
// The symbol encodes the function's name and parameters, so changing either in term_beep() means
// changing it here and in the --wrap option.
extern "C" void __wrap__Z9term_beepv() {
    ++shim::beeps;
    __real__Z9term_beepv();
}
