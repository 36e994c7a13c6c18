// Paging through a form of 999 edges loaded from the library: PgDn and PgUp by a window
// of rows with the window moving along, the first and the last field by Ctrl+Home and
// Ctrl+End, the ends of the form, and a field on the way that refuses to be left.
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

std::string cells4(int v) {
    std::string s = std::to_string(v);
    return std::string(4 - s.size(), '.') + s;
}
// Edge i of the library set: start (i, i % 10), end (i + 1, 9).
std::string edge(int i) { return edge_line(cells4(i), cells4(i % 10), cells4(i + 1), "...9"); }

// A library of one set, the 999 edges above; the run opens it into the form first.
struct FormPages : ::testing::Test {
    std::string dir = temp_dir();
    void SetUp() override {
        std::string v = "999/";
        for (int i = 1; i <= 999; ++i)
            v += std::to_string(i) + "/" + std::to_string(i % 10) + "/" + std::to_string(i + 1) + "/9/";
        put_file(dir + "/d_s_2.d1", vals(v) + "\n");
        put_file(dir + "/d_s_2.fls", "1\n1 big\n");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    scenario run(const keys& k) { return run_scenario(2, keys{k_enter, k_down, k_enter} + k, &dir); }
};

// Screen columns of the fields' last cells: the count, and start X, start Y, end X, end Y.
constexpr int count_col = 51, x1_col = 25, y1_col = 36, x2_col = 60, y2_col = 71;
}  // namespace

TEST_F(FormPages, PageKeysAndTheEnds) {
    struct {
        const char* what;
        keys k;
        int top;    // form line in the window's top row (0: the count line)
        int row;    // screen row of the cursor
        int col;    // screen column of the cursor
    } cases[] = {
        {"start", {}, 0, 2, count_col},
        {"PgDn from the count: a window further, the field below it", {k_pgdn}, 7, 2, y1_col},
        {"PgDn twice", {k_pgdn, k_pgdn}, 14, 2, y1_col},
        {"PgDn, PgUp", {k_pgdn, k_pgdn, k_pgup}, 7, 2, y1_col},
        {"PgUp at the top", {k_pgup}, 0, 2, count_col},
        {"PgDn from the third row keeps the row", {k_down, k_down, k_pgdn}, 7, 4, x1_col},
        {"PgDn keeps the column", {k_down, k_tab, k_tab, k_pgdn}, 7, 3, x2_col},
        {"PgUp keeps the column", {k_down, k_tab, k_tab, k_tab, k_pgdn, k_pgup}, 0, 3, y2_col},
        {"PgUp onto the count line", {k_down, k_tab, k_pgup}, 0, 2, count_col},
        {"Ctrl+End: the last field", {k_cend}, 993, 8, y2_col},
        {"End as well", {k_end}, 993, 8, y2_col},
        {"PgDn at the end stays", {k_cend, k_pgdn}, 993, 8, y2_col},
        {"PgUp from the end", {k_cend, k_pgup}, 986, 8, y2_col},
        {"PgDn short of the end: a whole window", {k_cend, k_pgup, k_up, k_up, k_pgdn}, 993, 6, y2_col},
        {"PgDn near the end stops on the last line", {k_cend, k_up, k_up, k_pgdn}, 993, 8, y2_col},
        {"Ctrl+Home: the first field", {k_cend, k_chome}, 0, 2, count_col},
        {"Home as well", {k_pgdn, k_pgdn, k_home}, 0, 2, count_col},
    };
    for (auto& c : cases) {
        scenario s = run(c.k);
        ASSERT_EQ(s.code, script_end) << c.what;
        for (int r = 0; r < 7; ++r) {
            int l = c.top + r;
            EXPECT_EQ(s.text(2 + r, 1, 78), l == 0 ? count_line("999") : edge(l)) << c.what << ", row " << r;
        }
        EXPECT_EQ(s.curx, c.row) << c.what;
        EXPECT_EQ(s.cury, c.col) << c.what;
    }
}

// Paging reads nothing into the fields: the form accepted after it and stored as a new set
// gives the loaded file's bytes again.
TEST_F(FormPages, PagingChangesNoValue) {
    int z = static_cast<uchar>(cp866::from_utf8("З")[0]), b = static_cast<uchar>(cp866::from_utf8("Б")[0]);
    keys k = {k_pgdn, k_pgdn, k_cend, k_pgup, k_pgup, k_chome, k_pgdn, k_esc, k_enter};
    scenario s = run(k + keys{k_esc, z, b, k_enter});
    ASSERT_EQ(s.code, script_end);
    ASSERT_TRUE(has_file(dir + "/d_s_2.d2"));
    EXPECT_EQ(get_file(dir + "/d_s_2.d2"), get_file(dir + "/d_s_2.d1"));
}

// PgDn leaves field after field as the keys would: an empty one stops it with the message.
TEST(FormPagesRefused, EmptyFieldOnTheWayStopsPgDn) {
    std::string dir;
    // The default data; the count becomes 6, which appends two empty edges.
    scenario s = run_scenario(2, {k_enter, k_enter, ' ', '6', k_pgdn}, &dir);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(s.code, script_end);
    EXPECT_NE(s.text(15, 0, 79).find("Это поле обязательно для ввода !"), std::string::npos);
    EXPECT_EQ(s.curx, 7) << "on the first empty edge, line 5";
    EXPECT_EQ(s.cury, x1_col);
}
