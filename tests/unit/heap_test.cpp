// The heap advised for huge pages: after heap_huge, a large block lies in a stretch of the
// main heap that the kernel has marked for huge pages, and it reads and writes as any.
// Run in a child, since the advice changes the C library's heap for the whole process.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/heap.h"

#include "tests/support/needs.h"

// Not in the sanitizer build: the sanitizer's allocator does not take the C library's heap settings.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
// The flags of the mapping that holds address p, from /proc/self/smaps.
std::string flagsat(const void* p) {
    std::ifstream f("/proc/self/smaps");
    std::string line;
    bool inside = false;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    while (std::getline(f, line)) {
        std::uintptr_t lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
            inside = lo <= at && at < hi;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return "";
}

bool offered() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string s;
    std::getline(f, s);
    return !s.empty() && s.find("[never]") == std::string::npos;
}
}  // namespace

TEST(Heap, LargeBlocksComeFromTheStretchAdvisedForHugePages) {
    NEEDS_OR_SKIP(offered(), "the kernel offers no transparent huge pages");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!heap_huge(std::size_t(64) << 20)) _exit(2);
        // Past the glibc default threshold (128 KB) a block would be a mapping of its own.
        auto* b = static_cast<unsigned char*>(std::malloc(8 << 20));
        if (!b) _exit(3);
        std::memset(b, 0x5a, 8 << 20);
        if (flagsat(b + (4 << 20)).find(" hg") == std::string::npos) _exit(4);
        if (b[0] != 0x5a || b[(8 << 20) - 1] != 0x5a) _exit(5);
        std::free(b);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not advised, 3: no block, 4: the block's mapping is not marked "
                                         "for huge pages, 5: the block lost its contents";
}

// Past the stretch the heap grows by what a block needs, not by the room once more: the
// pad that made the stretch is not asked for again.
TEST(Heap, PastTheStretchTheHeapGrowsByTheBlock) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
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
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no block, 4: the heap never grew, 5: it grew by more than a block";
}

// Under a limit on the address space (or the data) of less than eight times the room the
// heap would grow by, the advice is not given: the heap could not grow by its pad, and the
// C library would ask for the pad again at every block. Blocks still come as before. With
// eight times the room and more, it is given.
TEST(Heap, NoAdviceUnderALimitOfLessThanEightTimesTheRoom) {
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
#endif
