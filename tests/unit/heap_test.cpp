// The heap advised for huge pages, as a program that builds large structures sees it: where
// the kernel offers huge pages the advice is taken, a large block then costs a page fault
// per 2 MB instead of one per 4 KB page, and a block released and asked for again costs
// none; under a limit of the address space or the data below eight times the room nothing
// changes. Each run in a fresh process of its own, since the advice changes the C library's
// heap for the whole process and takes effect on a heap as a program has it at its start.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/heap.h"

#include "tests/support/needs.h"

// Not in the sanitizer build: the sanitizer's allocator does not take the C library's heap settings.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
bool offered() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string s;
    std::getline(f, s);
    return !s.empty() && s.find("[never]") == std::string::npos;
}

long faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The block escapes where no compiler can follow it, so that its writes are not dropped.
void keep(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

constexpr std::size_t block = 24u << 20;   // past glibc's 128 KB for a mapping of its own
constexpr long pages = block / 4096;

struct seen {
    int advised = -1;    // heap_huge's answer, -1 when not asked
    long first = -1;     // page faults while the first block is written
    long again = -1;     // ... and a block of the same size after the first was released
    bool intact = false; // both blocks read back what was written
};

// One run, in a process of its own: the limit (RLIMIT_AS or RLIMIT_DATA, -1 for none) set
// to `cap` bytes, heap_huge(room) when asked, then two blocks written one after the other;
// what it saw written to the file descriptor fd.
[[noreturn]] void runhere(int limit, rlim_t cap, bool ask, std::size_t room, int fd) {
    seen s;
    if (limit >= 0) {
        rlimit r{};
        r.rlim_cur = r.rlim_max = cap;
        if (setrlimit(limit, &r) != 0) _exit(6);
    }
    if (ask) s.advised = heap_huge(room);
    bool intact = true;
    for (long* count : {&s.first, &s.again}) {
        long f0 = faults();
        auto* b = static_cast<unsigned char*>(std::malloc(block));
        if (!b) _exit(3);
        keep(b);
        std::memset(b, 0x5a, block);
        keep(b);
        *count = faults() - f0;
        intact = intact && b[0] == 0x5a && b[block / 2] == 0x5a && b[block - 1] == 0x5a;
        std::free(b);
    }
    s.intact = intact;
    if (write(fd, &s, sizeof s) != sizeof s) _exit(4);
    _exit(0);
}

// The program calls heap_huge at its start, on a heap nothing has used yet; a child forked
// from this process would inherit a heap that earlier tests have grown and left with free
// stretches. So the run goes in the test program started again, with the run's settings in
// ZOK_HEAP_RUN, and this takes them before main and any test.
[[maybe_unused]] const bool child = [] {
    const char* e = std::getenv("ZOK_HEAP_RUN");
    if (!e) return false;
    int limit = -1, ask = 0, fd = -1;
    unsigned long long cap = 0, room = 0;
    if (std::sscanf(e, "%d %llu %d %llu %d", &limit, &cap, &ask, &room, &fd) != 5) _exit(7);
    runhere(limit, static_cast<rlim_t>(cap), ask != 0, static_cast<std::size_t>(room), fd);
}();

seen run(int limit, rlim_t cap, bool ask, std::size_t room) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        char spec[128];
        std::snprintf(spec, sizeof spec, "%d %llu %d %llu %d", limit, static_cast<unsigned long long>(cap),
                      ask ? 1 : 0, static_cast<unsigned long long>(room), fds[1]);
        setenv("ZOK_HEAP_RUN", spec, 1);
        execl("/proc/self/exe", "unit_tests", static_cast<char*>(nullptr));
        _exit(5);
    }
    close(fds[1]);
    seen s;
    if (read(fds[0], &s, sizeof s) != sizeof s) s = {};
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    return s;
}
}  // namespace

TEST(Heap, AdvisedLargeBlocksCostAFaultPerHugePageAndNoneWhenReused) {
    NEEDS_OR_SKIP(offered(), "the kernel offers no transparent huge pages");
    const std::size_t room = std::size_t(64) << 20;
    // Without the advice every 4 KB page of a fresh block is a fault, and a released block
    // of this size goes back to the system: the second costs as much as the first.
    seen plain = run(-1, 0, false, room);
    ASSERT_TRUE(plain.intact);
    EXPECT_GT(plain.first, pages / 2);
    EXPECT_GT(plain.again, pages / 2);

    seen huge = run(-1, 0, true, room);
    ASSERT_TRUE(huge.intact);
    EXPECT_EQ(huge.advised, 1);
    // A stretch of the block before the first 2 MB boundary may still take small pages.
    EXPECT_LT(huge.first, pages / 4) << "of " << pages << " pages";
    EXPECT_LT(huge.again, pages / 16) << "the released block was not kept for reuse";
    RecordProperty("faults_plain", std::to_string(plain.first) + " " + std::to_string(plain.again));
    RecordProperty("faults_advised", std::to_string(huge.first) + " " + std::to_string(huge.again));
}

// Past the stretch the heap grows by what a block needs, not by the room once more: the
// pad that made the stretch is not asked for again.
TEST(Heap, PastTheStretchTheHeapGrowsByTheBlock) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::size_t room = std::size_t(64) << 20;
        heap_huge(room);
        const auto top = [] { return reinterpret_cast<std::uintptr_t>(sbrk(0)); };
        const std::uintptr_t end = top();
        // Blocks of 8 MB until the heap has had to grow past the stretch.
        for (int k = 0; k < 64 && top() == end; ++k)
            if (!std::malloc(8 << 20)) _exit(3);
        if (top() == end) _exit(4);
        if (top() - end > (12u << 20)) _exit(5);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no block, 4: the heap never grew, 5: it grew by more than a block";
}

// Under a limit on the address space (or the data) of less than eight times the room the
// heap would grow by, the advice is not given: the heap could not grow by its pad, and the
// C library would ask for the pad again at every block. The heap then works as without
// the advice (a released block of this size goes back to the system, and the next one
// costs its pages again). Under eight times the room and more, the heap is as under no
// limit: advised where the kernel takes the advice, and its released block kept.
TEST(Heap, NoAdviceUnderALimitOfLessThanEightTimesTheRoom) {
    const std::size_t room = std::size_t(256) << 20;
    const seen free = run(-1, 0, true, room);
    ASSERT_TRUE(free.intact);
    struct {
        int which;
        double times;
        bool advised;
    } cases[] = {
        {RLIMIT_AS, 2, false}, {RLIMIT_AS, 4, false}, {RLIMIT_AS, 7.9, false},
        {RLIMIT_DATA, 3, false}, {RLIMIT_AS, 8.5, true}, {RLIMIT_DATA, 12, true},
    };
    for (auto& c : cases) {
        std::string what = std::string(c.which == RLIMIT_AS ? "address space " : "data ") + std::to_string(c.times) +
                           " times the room";
        seen s = run(c.which, static_cast<rlim_t>(static_cast<double>(room) * c.times), true, room);
        ASSERT_TRUE(s.intact) << what << ": no block, or one that lost its contents";
        EXPECT_EQ(s.advised, c.advised ? free.advised : 0) << what;
        if (c.advised && free.advised == 1)
            EXPECT_LT(s.again, pages / 16) << what << ": the released block was not kept for reuse";
        else
            EXPECT_GT(s.again, pages / 2) << what << ": the heap's settings were changed all the same";
    }
}
#endif
