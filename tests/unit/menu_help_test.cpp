// The help pages: the length of every line (which sizes the windows), the frames the
// pages get, and what the topic menu hands back to the main loop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/video.h"
#include "shell/help.h"
#include "tests/support/page.h"
#include "tests/unit/script_run.h"

namespace {
// One row per page, in the order helppage indexes them from 0. The frame follows from the lengths:
// right - left is the longest line plus 3, bottom - top the number of lines plus 1. Page 1 has 12
// lines, the longest of 70, so 76 - 3 = 73 and 17 - 4 = 13. A changed line may therefore need a
// new frame here as well.
struct page_case {
    std::vector<int> lengths;
    int top, left, bottom, right;   // the frame
    const char* heading;
    const char* hot;                // the topic's hot letter
};
const page_case pages[] = {
    {{64, 63, 62, 66, 66, 70, 68, 60, 65, 69, 69, 68}, 4, 3, 17, 76, "Вычисления", "В"},
    {{64, 63, 63, 64, 64, 64, 66, 66, 64, 55, 66, 61, 58, 64, 66, 64}, 2, 5, 19, 74, "Оболочка", "О"},
    {{64, 64, 64, 65, 62, 64, 64, 63, 63, 63, 62, 19, 64, 64, 65, 53}, 2, 6, 19, 74, "Производство", "П"},
};

// helperinit runs once for the whole suite, while the screen is cleared before each test. run
// gives helper's own result, or ran_out when the keys are used up while helper still waits for
// one.
struct Help : ::testing::Test {
    static void SetUpTestSuite() { helperinit(); }
    void SetUp() override { clear_page(); }
    static int run(const std::vector<int>& keys) { return with_keys(keys, [] { return helper(); }); }
};
}  // namespace

TEST(HelpPages, LineLengths) {
    for (int k = 0; k < 3; ++k) {
        int count = 0;
        const char* const* lines = helppage(k, &count);
        // Has to be an ASSERT: with more lines than expected, the loop below would read past the
        // end of lengths.
        ASSERT_EQ(count, static_cast<int>(pages[k].lengths.size())) << k;
        // The text is CP866, one byte per character, so strlen gives the width in columns.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(static_cast<int>(std::strlen(lines[i])), pages[k].lengths[i]) << "page " << k + 1 << " line " << i + 1;
    }
}

TEST(HelpPages, CreditsKeepTheirLabels) {
    int count = 0;
    const char* const* p1 = helppage(0, &count);
    const char* labels[] = {"преподаватель .. ", "предмет ........ ", "студент ........ ", "атрибуты ....... "};
    for (int i = 0; i < 4; ++i) {
        // The blanks and the 17-character label take 50 columns, so the text after the label,
        // which is not compared, starts at column 50.
        std::string want = std::string(33, ' ') + cp(labels[i]);
        EXPECT_EQ(std::string(p1[1 + i]).substr(0, want.size()), want) << i;
    }
    // Column 65 is the last of this 66-character line; its closing blank counts towards the length
    // checked above.
    EXPECT_EQ(p1[4][65], ' ');
    const char* const* p3 = helppage(2, &count);
    std::string phone = cp(" Все вопросы по этой программе Вы можете выяснить по т. ");
    EXPECT_EQ(std::string(p3[14]).substr(0, phone.size()), phone);
    EXPECT_EQ(p3[14][64], ' ');
    EXPECT_EQ(std::string(p3[5]).substr(0, 5), "    (");
    // Lines of blanks only stay blank (page 3 line 2 included).
    for (int i : {0, 1, 2, 6, 12, 13, 15}) EXPECT_EQ(std::string(p3[i]).find_first_not_of(' '), std::string::npos) << i;
}

TEST_F(Help, EveryPageFramedWhereItsSizeSays) {
    for (int k = 0; k < 3; ++k) {
        const page_case& c = pages[k];
        clear_page();
        // The script ends while the page waits for a key, which leaves the page on the screen to
        // be read.
        EXPECT_EQ(run({key(c.hot)}), ran_out) << k;
        EXPECT_EQ(row_text(c.top, c.left, c.left), "╔") << k;
        EXPECT_EQ(row_text(c.top, c.right, c.right), "╗") << k;
        EXPECT_EQ(row_text(c.bottom, c.left, c.left), "╚") << k;
        EXPECT_EQ(row_text(c.bottom, c.right, c.right), "╝") << k;
        int n = static_cast<int>(cp(c.heading).size());
        // The heading is centred, with the division rounding down: on page 1, 3 + (73 - 10) / 2 =
        // 34, so its ten letters cover columns 34 to 43.
        int at = c.left + (c.right - c.left - n) / 2;
        EXPECT_EQ(row_text(c.top, at, at + n - 1), c.heading) << k;
        EXPECT_EQ(row_text(c.top, at - 1, at - 1), "═") << k;
        EXPECT_EQ(row_text(c.top, at + n, at + n), "═") << k;
        for (int x = c.top; x <= c.bottom; ++x) {
            EXPECT_EQ(row_attr(x, c.left), 63) << k << " " << x;
            EXPECT_EQ(row_attr(x, c.right), 63) << k << " " << x;
        }
        // ASSERT stops at the first wrong cell; page 1 alone has 12 * 72 = 864 of them.
        for (int x = c.top + 1; x < c.bottom; ++x)
            for (int y = c.left + 1; y < c.right; ++y) ASSERT_EQ(row_attr(x, y), 48) << k << " " << x << "," << y;
        for (int x = c.top + 1; x <= c.bottom + 1; ++x) {
            EXPECT_EQ(row_attr(x, c.right + 1), 7) << k << " " << x;
            EXPECT_EQ(row_attr(x, c.right + 2), 7) << k << " " << x;
        }
        int count = 0;
        std::string line7 = helppage(k, &count)[6];
        // Line n stands on row top + n. Text starts two columns right of the frame, so even the
        // longest line keeps one blank on each side.
        EXPECT_EQ(row_text(c.top + 7, c.left + 2, c.left + 1 + static_cast<int>(line7.size())),
                  cp866::to_utf8(line7)) << k;
    }
}

TEST_F(Help, WhatTheTopicMenuHandsBack) {
    struct {
        std::vector<int> keys;
        int result;
    } cases[] = {
        {{k_esc}, 0},
        {{k_right}, 1},
        {{k_left}, -1},
        {{key("п"), k_enter, k_esc}, 0},          // any key closes the page
        {{key("g"), k_esc, k_down, k_right}, 1},
        {{k_enter, key("x"), k_esc}, 0},
    };
    for (auto& c : cases) {
        // Text is put in beforehand so that an empty window afterwards is the work of helper.
        status(cp("что-то").c_str());
        EXPECT_EQ(run(c.keys), c.result) << c.keys.size() << " " << c.keys[0];
        EXPECT_EQ(row_text(22, 3, 78), std::string(76, ' ')) << "comment window emptied";
    }
}

TEST_F(Help, TopicNotesInTheCommentWindow) {
    EXPECT_EQ(run({k_down, k_down}), ran_out);
    EXPECT_EQ(row_text(22, 4, 35), " Аннотация программного продукта");
    EXPECT_EQ(run({key("о")}), ran_out);
    EXPECT_EQ(row_text(22, 4, 22), " Функции интерфейса");
    EXPECT_EQ(row_text(24, 4, 34), "         Нажмите любую клавишу ");
    // After a page the menu opens again on its first item.
    EXPECT_EQ(run({k_down, k_down, k_enter, k_esc}), ran_out);
    EXPECT_EQ(row_attr(2, 60), 32);
    EXPECT_EQ(row_attr(4, 60), 112);
}
