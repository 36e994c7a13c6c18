// The heap advised for huge pages, as a program that builds large structures sees it: where
// the kernel offers huge pages the advice is taken, a large block then costs a page fault
// per 2 MB instead of one per 4 KB page, and a block released and asked for again costs
// none; under a limit of the address space or the data below eight times the room nothing
// changes. Each run in a child, since the advice changes the C library's heap for the whole
// process.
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

long process_size() {
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

constexpr std::size_t block = 24u << 20;   // past glibc's 128 KB for a mapping of its own
constexpr long pages = block / 4096;

struct seen {
    int advised = -1;    // heap_huge's answer, -1 when not asked
    long first = -1;     // page faults while the first block is written
    long again = -1;     // ... and a block of the same size after the first was released
    bool intact = false; // both blocks read back what was written
};

// In a child: the limit (RLIMIT_AS or RLIMIT_DATA, -1 for none) to its size now plus
// `above` bytes, heap_huge(room) when asked, then two blocks written one after the other.
seen run(int limit, long above, bool ask, std::size_t room) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        seen s;
        if (limit >= 0) {
            rlimit r{};
            getrlimit(limit, &r);
            r.rlim_cur = static_cast<rlim_t>(process_size() + above);
            setrlimit(limit, &r);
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
        if (write(fds[1], &s, sizeof s) != sizeof s) _exit(4);
        _exit(0);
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
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not take the C library's heap settings";
#endif
    if (!offered()) {
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0) FAIL() << "the kernel offers no transparent huge pages";
        GTEST_SKIP() << "the kernel offers no transparent huge pages";
    }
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

TEST(Heap, UnderALimitBelowEightTimesTheRoomNothingChanges) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not take the C library's heap settings";
#endif
    const std::size_t room = std::size_t(1) << 30;
    struct {
        const char* name;
        int limit;
    } cases[] = {{"address space", RLIMIT_AS}, {"data", RLIMIT_DATA}};
    for (auto& c : cases) {
        // Room enough for the two blocks, far less than eight times the room asked for.
        seen s = run(c.limit, 256L << 20, true, room);
        ASSERT_TRUE(s.intact) << c.name;
        EXPECT_EQ(s.advised, 0) << c.name;
        EXPECT_GT(s.again, pages / 2) << c.name << ": the heap's settings were changed all the same";
    }
}

// Under a limit on the address space (or the data) of less than eight times the room the
// heap would grow by, the advice is not given: the heap could not grow by its pad, and the
// C library would ask for the pad again at every block. Blocks still come as before. With
// eight times the room and more, it is given.
TEST(Heap, NoAdviceUnderALimitOfLessThanEightTimesTheRoom) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not take the C library's heap settings";
#endif
    const std::size_t room = std::size_t(256) << 20;
    struct {
        int which;
        double times;
        bool advised;
    } cases[] = {
        {RLIMIT_AS, 2, false}, {RLIMIT_AS, 4, false}, {RLIMIT_AS, 7.9, false},
        {RLIMIT_DATA, 3, false}, {RLIMIT_AS, 8.5, true}, {RLIMIT_DATA, 12, true},
    };
    for (auto& c : cases) {
        if (c.advised && !offered()) continue;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit r{};
            r.rlim_cur = r.rlim_max = static_cast<rlim_t>(static_cast<double>(room) * c.times);
            if (setrlimit(c.which, &r) != 0) _exit(6);
            bool advised = heap_huge(room);
            auto* b = static_cast<unsigned char*>(std::malloc(8 << 20));
            if (!b) _exit(3);
            std::memset(b, 0x5a, 8 << 20);
            std::free(b);
            _exit(advised == c.advised ? 0 : 7);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << (c.which == RLIMIT_AS ? "address space " : "data ") << c.times
                                          << " times the room; 3: no block, 6: no limit set, 7: the advice "
                                          << (c.advised ? "not given" : "given");
    }
}
