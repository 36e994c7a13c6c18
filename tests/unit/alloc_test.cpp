// The tracked allocator: zero-filled blocks, foreign pointers ignored, chain bookkeeping.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <limits>
#include <vector>

#include "console/keys.h"
#include "memory/alloc.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/park.h"

TEST(Salloc, ZeroFilledAndSizeZeroIsOne) {
    int before = alloc_count();
    auto* p = static_cast<unsigned char*>(salloc(5, 0));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p[k], 0);
    EXPECT_TRUE(alloc_tracked(p));
    EXPECT_EQ(alloc_count(), before + 1);
    sfree(p);
    EXPECT_EQ(alloc_count(), before);
}

TEST(Sfree, IgnoresWhatItDidNotHandOut) {
    char* p = static_cast<char*>(salloc(10, 1));
    int n = alloc_count();
    static char constant[] = "abc";
    for (void* q : {static_cast<void*>(nullptr), static_cast<void*>(constant),
                    static_cast<void*>(p + 3)}) {
        sfree(q);
        EXPECT_EQ(alloc_count(), n);
    }
    sfree(p);
    sfree(p);   // second release does nothing
    EXPECT_EQ(alloc_count(), n - 1);
    EXPECT_FALSE(alloc_tracked(p));
}

TEST(Sfree, LastThenAllocateAgainKeepsChainWhole) {
    int base = alloc_count();
    void* a = salloc(1, 1);
    void* b = salloc(1, 1);
    sfree(b);
    void* c = salloc(1, 1);
    sfree(a);
    EXPECT_EQ(alloc_count(), base + 1);
    EXPECT_TRUE(alloc_tracked(c));
    sfree(c);
    EXPECT_EQ(alloc_count(), base);
    void* d = salloc(2, 2);
    EXPECT_TRUE(alloc_tracked(d));
    sfree(d);
}

// Whatever the block's memory held before (a block of any size and kind written full and
// released, one asked for as count times size), salloc hands it out zeroed.
TEST(Salloc, EveryBlockComesZeroedWhateverItsMemoryHeld) {
    struct {
        std::size_t before;   // bytes of the block written full and released first
        bool fill;            // ... asked for through sallocfill
        std::size_t num, size;
    } cases[] = {
        {1, false, 1, 1}, {100, true, 100, 1}, {4095, false, 4095, 1}, {4096, false, 4096, 1},
        {4096, true, 4096, 1}, {4096, true, 2, 2048}, {4096, true, 1024, 4}, {8000, true, 8000, 1},
        {8192, true, 4096, 1}, {65536, false, 65536, 1}, {65536, true, 16, 4096},
        {1 << 20, true, 1 << 20, 1}, {1 << 20, false, 1 << 18, 4},
    };
    for (auto& c : cases) {
        for (int round = 0; round < 3; ++round) {
            auto* p = static_cast<unsigned char*>(c.fill ? sallocfill(c.before, 1) : salloc(c.before, 1));
            std::memset(p, 0xAB, c.before);
            sfree(p);
        }
        auto* q = static_cast<unsigned char*>(salloc(c.num, c.size));
        std::size_t n = c.num * c.size, nonzero = 0;
        for (std::size_t k = 0; k < n; ++k) nonzero += q[k] != 0;
        EXPECT_EQ(nonzero, 0u) << c.before << (c.fill ? " through sallocfill" : "") << ", then " << c.num << " x "
                               << c.size;
        EXPECT_TRUE(alloc_tracked(q));
        sfree(q);
    }
}


// A released block comes back to the next caller of its size without new pages from the
// system (the results text of a large tree is megabytes of lines, released and asked for
// again at every calculation), zeroed for salloc and as it was for sallocfill; after park
// every block is the system's again. Blocks past 32 MB, which the C library always maps
// and unmaps on its own, so that only what the allocator keeps can spare the faults. In
// a child, since park releases every block of the process. Not in the sanitizer's build,
// whose own allocator decides when pages go back to the system: the plain and the clang
// builds run it.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
long faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}
}  // namespace

TEST(Salloc, ReleasedBlocksComeBackWithoutNewPages) {
    constexpr std::size_t big = 40u << 20;
    constexpr long pages = big / 4096;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        long got[4] = {};
        auto write_full = [](void* p) {
            std::memset(p, 0x5a, big);
            asm volatile("" : : "r"(p) : "memory");
        };
        long f = faults();
        void* a = salloc(big, 1);
        write_full(a);
        got[0] = faults() - f;                // a fresh block: every page new
        sfree(a);
        f = faults();
        auto* b = static_cast<unsigned char*>(salloc(big, 1));
        got[1] = faults() - f;                // zeroed in place ...
        bool zero = b[0] == 0 && b[big / 2] == 0 && b[big - 1] == 0;
        write_full(b);
        sfree(b);
        f = faults();
        auto* c = static_cast<unsigned char*>(sallocfill(big, 1));
        got[2] = faults() - f;                // ... and not even touched
        bool kept = c[0] == 0x5a && c[big - 1] == 0x5a;
        sfree(c);
        alloc_release();
        f = faults();
        void* d = salloc(big, 1);
        write_full(d);
        got[3] = faults() - f;                // after park: new pages again
        got[0] = zero && kept ? got[0] : -1;
        if (write(fds[1], got, sizeof got) != sizeof got) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    long got[4] = {-2, -2, -2, -2};
    ssize_t n = read(fds[0], got, sizeof got);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_EQ(n, static_cast<ssize_t>(sizeof got)) << "the child ended without its figures";
    ASSERT_NE(got[0], -1) << "the reused block was not zeroed, or the sallocfill one not kept as it was";
    EXPECT_GT(got[0], pages / 2) << "a fresh block";
    EXPECT_LT(got[1], pages / 16) << "salloc of a released block's size";
    EXPECT_LT(got[2], pages / 16) << "sallocfill of a released block's size";
    EXPECT_GT(got[3], pages / 2) << "after park";
    RecordProperty("faults", std::to_string(got[0]) + " " + std::to_string(got[1]) + " " + std::to_string(got[2]) +
                                 " " + std::to_string(got[3]));
}
#endif

// A count or size no block can have (a negative int handed in, a product past the address
// space) is never a short block: the program ends as on exhausted memory, at once, with the
// message and exit code 1 and without the bells of the orderly exit.
TEST(Salloc, ImpossibleSizesEndAsExhaustedMemory) {
    const std::size_t half = std::numeric_limits<std::size_t>::max() / 2 + 1;
    struct {
        const char* name;
        std::size_t num, size;
    } cases[] = {
        {"a count of -1", static_cast<std::size_t>(-1), 4},
        {"a count of INT_MIN", static_cast<std::size_t>(std::numeric_limits<int>::min()), 1},
        {"a size of -8", 2, static_cast<std::size_t>(-8)},
        {"a product that wraps to 0", half, 2},
        {"a product that wraps to a little", half + 1, 2},
        {"a product past PTRDIFF_MAX", static_cast<std::size_t>(PTRDIFF_MAX) / 2 + 1, 2},
        // Each factor passes the size guards alone; only their product wraps.
        {"2^32 x 2^32 wraps to 0", std::size_t{1} << 32, std::size_t{1} << 32},
        {"4 x 2^62 wraps to 0", 4, std::size_t{1} << 62},
        {"(2^32 + 1) x 2^32 wraps to 4 GiB", (std::size_t{1} << 32) + 1, std::size_t{1} << 32},
    };
    for (auto& c : cases) {
        int live = alloc_count();
        int bells = plat_bells();
        plat_script({k_enter});
        int code = -1;
        try {
            void* p = salloc(c.num, c.size);
            sfree(p);
            ADD_FAILURE() << c.name << ": a block was handed out";
        } catch (const ending& e) {
            // The exit itself runs where the program's entry runs it.
            try {
                end_run(e);
            } catch (const plat_exited& x) {
                code = x.code;
            }
        }
        EXPECT_EQ(code, 1) << c.name;
        EXPECT_EQ(plat_bells() - bells, 1) << c.name << ": the message's bell alone";
        EXPECT_EQ(alloc_count(), live) << c.name;
    }
}

// Not in the sanitizer build: the sanitizer keeps no released blocks and reserves the address space.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
// The block escapes where no compiler can follow it: an optimiser may otherwise drop an
// allocation whose memory nothing reads, and with it the running out this test makes.
void keep(const void* p) { asm volatile("" : : "r"(p) : "memory"); }
}  // namespace

// operator new that finds no memory gives back the released blocks kept for reuse first
// and tries again; with none left it ends as exhausted memory does, with park after the
// message. Run in a child with its address space limited.
TEST(Salloc, ContainersRunningOutTakeTheKeptBlocksThenEnd) {
    pid_t pid = fork();
    if (pid == 0) {
        alloc_catch_new();
        std::vector<void*> held;
        for (int i = 0; i < 8; ++i) held.push_back(salloc(1 << 20, 1));
        for (void* p : held) sfree(p);
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit r{};
        getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + (1 << 20));
        setrlimit(RLIMIT_AS, &r);
        int got = 0;
        try {
            std::vector<char> fits(4 << 20, 1);   // only in the room of the kept blocks
            keep(fits.data());
            got += fits[4 << 19];
        } catch (const ending&) {
            _exit(10);
        }
        try {
            std::vector<char> past(64 << 20, 1);
            keep(past.data());
            _exit(11);
        } catch (const ending& e) {
            _exit(e.code == 1 && e.memory && e.shutdown ? 20 + got : 12);
        }
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st)) << "ended by signal " << WTERMSIG(st);
    EXPECT_EQ(WEXITSTATUS(st), 21) << "10: the kept blocks were not given back; 11: no limit; "
                                      "12: not the memory ending with park";
}
#endif
