// Coverage handover between the per-input child and the fuzzing parent. This file is
// built without coverage instrumentation: a reference to the counter section's bounds in
// an instrumented file would clash with the instrumentation's own.
#include "tests/fuzz/forkcov.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern "C" uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));

namespace {
uint8_t* shared = nullptr;

std::size_t counters() {
    return static_cast<std::size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
}
}  // namespace

int forkcov_begin(int timeout) {
    std::size_t n = counters();
    if (!shared && n) {
        void* m = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        shared = m == MAP_FAILED ? nullptr : static_cast<uint8_t*>(m);
    }
    if (shared) std::memset(shared, 0, n);
    pid_t pid = fork();
    if (pid == 0) {
        if (n) std::memset(__start___sancov_cntrs, 0, n);
        alarm(static_cast<unsigned>(timeout));   // a hang ends as SIGALRM, a finding
    }
    return pid;
}

void forkcov_child_end(int code) {
    if (shared) std::memcpy(shared, __start___sancov_cntrs, counters());
    _exit(code);
}

int forkcov_wait(int pid) {
    int st = 0;
    while (waitpid(pid, &st, 0) < 0)
        if (errno != EINTR) return -1;
    // A child that crashed handed nothing over; its counters stay zero.
    if (shared) {
        std::size_t n = counters();
        for (std::size_t i = 0; i < n; ++i)
            if (shared[i]) __start___sancov_cntrs[i] = shared[i];
    }
    return st;
}
