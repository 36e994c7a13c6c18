// park releases every block at once; no module may keep pointing into them. A second run
// of the whole program in the same process (as the tests run it) must start from the
// initial state and go exactly as the first: the sanitizer build sees any use of a
// released block, the plain build a page or file that differs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "console/keys.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/main.h"
#include "tests/support/robust_files.h"
#include "tests/support/scenario.h"

namespace {
int hot(const char* utf8) { return static_cast<unsigned char>(cp866::from_utf8(utf8)[0]); }

struct run_result {
    int code = -1;
    int tracked = -1;
    std::vector<unsigned char> page;
    std::map<std::string, std::string> files;
};

run_result run_here(const std::vector<int>& keys, const std::string& dir) {
    robust::clear_dir(dir);
    robust::prepare(dir, robust::library::sound);
    std::string back = std::filesystem::current_path();
    run_result r;
    if (chdir(dir.c_str()) != 0) return r;
    // Sound on, as the other tests of this process expect to find it.
    char name[] = "zok", a1[] = "1";
    char* argv[] = {name, a1, nullptr};
    plat_script(keys);
    try {
        zok_main(2, argv);
    } catch (const plat_exited& e) {
        r.code = e.code;
    }
    std::set_new_handler(nullptr);
    r.tracked = alloc_count();
    r.page.assign(vid_mem, vid_mem + page_bytes);
    r.files = robust::snapshot(dir);
    if (chdir(back.c_str()) != 0) r.code = -2;
    return r;
}
}  // namespace

TEST(ParkAgain, SecondRunInTheSameProcessGoesAsTheFirst) {
    // Past the greeting, a set from the library, the calculation with a point, an export of everything, a
    // store into the library, then the library's source menu again before Alt+X.
    const std::vector<int> keys = {k_enter, k_enter, k_down, k_down, k_enter, k_esc, k_enter, k_enter, k_space, '2', '0', k_enter, k_space,
                                   '5', k_enter, k_enter, k_esc, hot("З"), hot("В"), k_enter, hot("Б"), 'a',
                                   k_enter, k_esc, k_esc, k_enter, k_down, k_esc, k_altx};
    std::string dir = temp_dir();
    run_result first = run_here(keys, dir);
    run_result second = run_here(keys, dir);
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.tracked, 0);
    EXPECT_EQ(second.code, first.code);
    EXPECT_EQ(second.tracked, 0);
    EXPECT_TRUE(second.page == first.page);
    EXPECT_EQ(second.files, first.files);
    EXPECT_EQ(first.files.count("forprn.res"), 1u) << "the export wrote nothing";
    EXPECT_EQ(first.files.count("d_s_2.d4"), 1u) << "the store wrote nothing";
    std::filesystem::remove_all(dir);
}
