// The library across runs of the whole program: store, quit, start again, load, and get
// the same values and the same results; a library with a missing set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/script.h"
#include "tests/support/inputkit.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<uchar>(cp866::from_utf8(utf8)[0]); }

const keys calculate = {k_enter, '2', '0', k_enter, '5', k_enter, k_enter, k_esc};
const keys leave = {k_esc, k_enter};
keys export_as(const char* name) { return keys{hot("З"), hot("В")} + typed(name) + keys{k_enter, k_esc}; }

std::string desc30(const char* utf8) {
    std::string s = cp866::from_utf8(utf8);
    s.resize(30, ' ');
    return s;
}
}  // namespace

TEST(LibraryScenario, StoreQuitStartAgainLoad) {
    std::string dir;
    // Run 1: the first start X becomes 5; calculate; store as "набор"; export; quit.
    keys run1 = keys{k_enter, k_enter, k_tab, '5', k_esc, k_enter} + calculate +
                keys{hot("З"), hot("Б")} + typed("набор") + keys{k_enter, k_esc} +
                export_as("run1") + leave;
    scenario a = run_scenario(2, run1, &dir);
    ASSERT_EQ(a.code, 0);
    const std::string stored = vals("4/5/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/");
    EXPECT_EQ(get_file(dir + "/d_s_2.d1"), stored + "\n");
    EXPECT_EQ(get_file(dir + "/d_s_2.fls"), "1\n1 " + desc30("набор") + "\n");

    // Run 2: the second source is the stored set; accept it as loaded; same query.
    keys run2 = keys{k_enter, k_down, k_enter, k_esc, k_enter} + calculate +
                export_as("run2") + leave;
    scenario b = run_scenario(2, run2, &dir);
    ASSERT_EQ(b.code, 0);
    std::string r1 = get_file(dir + "/run1.res"), r2 = get_file(dir + "/run2.res");
    ASSERT_EQ(r1.size(), 27u * 80);
    EXPECT_EQ(r1, r2) << "the same values and the same results";
    bool ok = false;
    EXPECT_EQ(export_lines(r2, &ok)[1], edge_line("...5", "..20", "..30", "..20"));
    EXPECT_EQ(get_file(dir + "/d_s_2.d1"), stored + "\n") << "loading changes no file";
    std::filesystem::remove_all(dir);
}

// Sets 1, 2, 3 with d_s_2.d2 missing: two sets are listed, the integrity message is shown
// at start, and the second entry loads d_s_2.d3.
TEST(LibraryScenario, MissingSetKeepsTheOthersOnTheirFiles) {
    std::string dir = temp_dir();
    put_file(dir + "/d_s_2.fls", cp866::from_utf8("3\n1 первый\n2 второй\n3 третий\n"));
    put_file(dir + "/d_s_2.d1", vals("1/1/0/9/9/\n"));
    put_file(dir + "/d_s_2.d3", vals("2/3/0/9/9/3/1/9/2/\n"));

    scenario start = run_scenario(2, {}, &dir);
    ASSERT_EQ(start.code, script_end);
    EXPECT_NE(start.text(11).find("Нарушена целостность библиотеки"), std::string::npos);

    scenario list = run_scenario(2, {k_enter, k_enter}, &dir);
    EXPECT_EQ(list.text(2, 23, 32), "Клавиатура");
    EXPECT_EQ(list.text(3, 23, 28), "первый");
    EXPECT_EQ(list.text(4, 23, 28), "третий");
    EXPECT_EQ(list.text(5, 23, 28).find("второй"), std::string::npos);

    scenario load = run_scenario(2, {k_enter, k_enter, k_down, k_down, k_enter}, &dir);
    ASSERT_EQ(load.code, script_end);
    EXPECT_EQ(load.text(2, 1, 78), count_line("..2"));
    EXPECT_EQ(load.text(3, 1, 78), edge_line("...3", "...0", "...9", "...9"));
    EXPECT_EQ(load.text(4, 1, 78), edge_line("...3", "...1", "...9", "...2"));
    std::filesystem::remove_all(dir);
}
