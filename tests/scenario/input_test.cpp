// The whole program from the keyboard: the typical event from a clean directory (data
// entry, calculation, one query, export of everything, exit), and the data entry's own
// paths through the menu bar.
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

// The first n characters of a UTF-8 text: the part of a form line left of an open menu.
std::string left(const std::string& s, int n) {
    return cp866::to_utf8(cp866::from_utf8(s.c_str()).substr(0, static_cast<std::size_t>(n)));
}

// "входные Данные" (where the bar starts), "Клавиатура", the default form, Esc, "Да".
const keys enter_defaults = {k_enter, k_enter, k_esc, k_enter};
// The calculation menu opens by itself: "Вычисления", the point 20, 5.
const keys calculate = {k_enter, '2', '0', k_enter, '5', k_enter, k_enter};
// Esc leaves the results; "Запись", "Все данные ", the preset name; Esc; Esc, "Да".
const keys export_all = {k_esc, hot("З"), hot("В"), k_enter};
const keys leave = {k_esc, k_esc, k_enter};
}  // namespace

TEST(InputScenario, TypicalEventEndToEnd) {
    std::string dir;
    scenario s = run_scenario(2, enter_defaults + calculate + export_all + leave, &dir);
    EXPECT_EQ(s.code, 0);
    std::string bytes = get_file(dir + "/forprn.res");
    ASSERT_EQ(bytes.size(), 27u * 80);
    bool ok = false;
    std::vector<std::string> got = export_lines(bytes, &ok);
    EXPECT_TRUE(ok) << "78 characters and CR LF per line";
    std::vector<std::string> want = typical_form();
    for (auto& r : typical_results()) want.push_back(r);
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << "line " << k;

    // The file holds what the windows showed: the form on rows 2..6, the last eight
    // result lines on rows 12..19 when the results view waits for keys.
    std::string dir2;
    scenario v = run_scenario(2, enter_defaults + calculate, &dir2);
    ASSERT_EQ(v.code, script_end);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(v.text(2 + r, 1, 78), got[r]) << "form row " << r;
    for (int r = 0; r < 8; ++r) EXPECT_EQ(v.text(12 + r, 1, 78), got[19 + r]) << "results row " << r;
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(dir2);
}

TEST(InputScenario, CalculationMenuOpensAfterDataEntry) {
    scenario s = run_scenario(2, enter_defaults);
    ASSERT_EQ(s.code, script_end);
    EXPECT_EQ(s.text(2, 44, 53), "Вычисления") << "the calculation pull-down is open";
    EXPECT_EQ(s.attr(0, 42), 32) << "on the bar's \"Вычисления\"";
    EXPECT_EQ(s.attr(1, 0), 23) << "the data window is inactive again";
    EXPECT_EQ(s.text(2, 1, 40), left(count_line("..4"), 40));
}

TEST(InputScenario, NoKeepsThePreviousValues) {
    // Start X of the first edge becomes 7, then "Нет": the form shows 10 again.
    scenario s = run_scenario(2, {k_enter, k_enter, k_tab, '7', k_esc, k_right, k_enter});
    ASSERT_EQ(s.code, script_end);
    EXPECT_EQ(s.text(3, 1, 40), left(edge_line("..10", "..20", "..30", "..20"), 40));
    EXPECT_EQ(s.text(2, 44, 53), "Вычисления") << "a discarded entry is complete as well";
}

TEST(InputScenario, ChangedCountChangesTheResults) {
    // Two edges instead of four: the tree shows only the first two.
    std::string dir;
    scenario s = run_scenario(2,
                              keys{k_enter, k_enter, '2', k_tab, k_esc, k_enter} + calculate +
                                  keys{k_esc, hot("З"), hot("А"), k_enter} + leave,
                              &dir);
    EXPECT_EQ(s.code, 0);
    bool ok = false;
    std::vector<std::string> got = export_lines(get_file(dir + "/forprn.res"), &ok);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], count_line("..2"));
    EXPECT_EQ(got[2], edge_line("..10", "...0", "..10", "..20"));
    std::filesystem::remove_all(dir);
}
