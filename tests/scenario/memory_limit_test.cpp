// Memory that runs out under an address-space limit while the calculation's containers
// grow (the sweep, the graph's arrays, the tree's pools) ends the program as exhausted
// tracked memory does: the message, then the bells and exit code 1, never an abort.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/main.h"
#include "tests/support/edgesets.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

// The test is not in the sanitizer build: the sanitizer's own reserve of address space leaves no room to limit.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
using keys = std::vector<int>;

struct limited {
    int code = -1;       // exit code; script_end when the keys ran out; -signal on a crash
    int bells = 0;
    bool told = false;   // the message about the memory was on the page at the exit call
};

// The whole program in a child of its own, the address space limited to its size plus
// room once the key `at` of the script is taken.
limited run_limited(const keys& k, std::size_t at, long room, const std::string& dir) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(60);
        if (chdir(dir.c_str()) != 0) _exit(120);
        char name[] = "zok", a1[] = "1";
        char* argv[] = {name, a1, nullptr};
        plat_script(k);
        space_limit_at(at, room);
        limited o;
        try {
            zok_main(2, argv);
        } catch (const plat_exited& e) {
            o.code = e.code;
        }
        // What the test does next allocates: the limit and the program's ending go.
        rlimit r{};
        getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = r.rlim_max;
        setrlimit(RLIMIT_AS, &r);
        std::set_new_handler(nullptr);
        o.bells = plat_bells();
        for (int x = 0; x < 25 && !o.told; ++x)
            o.told = page_text(vid_mem, x).find("Hедостаточно оперативной памяти") !=
                     std::string::npos;
        if (write(fds[1], &o, sizeof o) != sizeof o) _exit(121);
        _exit(0);
    }
    close(fds[1]);
    limited o;
    ssize_t got = read(fds[0], &o, sizeof o);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (got != sizeof o) o.code = WIFSIGNALED(st) ? -WTERMSIG(st) : -1000 - WEXITSTATUS(st);
    return o;
}
}  // namespace

// A calculation of 999 edges from the library started with the address space limited to a
// little more than the program holds then: for every room the run ends with the message,
// and after it with exit code 1, never an abort. With little room the first allocation
// that fails is a container's (the sweep's edges), and the program parks: the message's
// bell and then the three of park; with more, the tracked block of a results line, which
// ends at once after the message. With plenty the calculation completes.
TEST(MemoryLimit, ContainersRunningOutEndAsExhaustedMemory) {
    std::string dir = temp_dir();
    std::mt19937 g(5);
    put_file(dir + "/d_s_2.d1", valuestring(triangulation(g, 700, 10000, 999)) + "\n");
    put_file(dir + "/d_s_2.fls", "1\n1 big\n");
    // Past the greeting, the set loaded into the form, the form left, the calculation
    // chosen: it starts once the last of these keys is taken, and the next key wait is
    // the message or the point dialog.
    const keys calc = {k_enter, k_enter, k_down, k_enter, k_esc, k_enter, k_enter};
    const keys after = calc + keys(8, k_enter);
    const std::size_t start = calc.size() - 1;
    int parked = 0, at_once = 0;
    for (long room = 0; room <= (512L << 10); room += 16 << 10) {
        limited shown = run_limited(calc, start, room, dir);
        limited end = run_limited(after, start, room, dir);
        ASSERT_EQ(shown.code, script_end) << "room " << room;
        EXPECT_TRUE(shown.told) << "room " << room;
        EXPECT_EQ(end.code, 1) << "room " << room;
        EXPECT_TRUE(end.bells == 1 || end.bells == 4) << "room " << room << ": " << end.bells << " bells";
        (end.bells == 4 ? parked : at_once)++;
    }
    EXPECT_GT(parked, 0) << "no room ran out where the program parks";
    EXPECT_GT(at_once, 0) << "no room ran out at a tracked block";
    limited plenty = run_limited(calc, start, 64L << 20, dir);
    EXPECT_EQ(plenty.code, script_end);
    EXPECT_FALSE(plenty.told);
    RecordProperty("parked", parked);
    RecordProperty("at_once", at_once);
    std::filesystem::remove_all(dir);
}
#endif
