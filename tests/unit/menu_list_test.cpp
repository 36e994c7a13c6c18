// Scrolling list menus: the short loop (wraps, leaves on Left/Right) and the long loop
// (11 rows, scrolls with the cursor on the sixth row, pages, stops at both ends).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "menu/menu.h"
#include "tests/support/page.h"
#include "tests/unit/menu_fixtures.h"
#include "tests/unit/script_run.h"

TEST_F(List, BoxAndHint) {
    make(30);
    EXPECT_EQ(m->x, 1);
    EXPECT_EQ(m->y, 21);
    EXPECT_EQ(m->endx, 13) << "11 rows however long the list";
    // The widest label, "item 29", has 7 characters; the other 3 columns are a blank on each side
    // and the right edge.
    EXPECT_EQ(m->endy, 21 + 7 + 3);
    EXPECT_EQ(m->count, 30);
    EXPECT_EQ(act({}), ran_out);
    EXPECT_EQ(row_text(1, 21, 21), "┌");
    EXPECT_EQ(row_text(13, 31, 31), "┘");
    std::string hint = " Enter - выбор    Esc - выход     Navi - курсор ";
    EXPECT_EQ(row_text(24, 4, 3 + static_cast<int>(cp(hint.c_str()).size())), hint);
    EXPECT_EQ(row_attr(14, 23), 7) << "shadow";
    // The bar covers the text in columns 23 to 29 and the blank on each side of it.
    for (int y = 22; y <= 30; ++y) EXPECT_EQ(row_attr(2, y), 32) << y;
}

// Up to 11 items all fit in the window. Negative results tell the ways out apart from an item's
// index: -1 for Esc, -2 for Right, -3 for Left. Keys without a meaning are dropped, so in the last
// case only Down moves the cursor.
TEST_F(List, ShortLoop) {
    struct {
        int count;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {11, {k_end, k_down, k_enter}, 0},   // wraps after the last
        {11, {k_up, k_enter}, 10},
        {11, {k_space, k_space, k_enter}, 2},
        {11, {k_pgdn, k_enter}, 10},
        {11, {k_end, k_pgup, k_enter}, 0},
        {11, {k_end, k_home, k_enter}, 0},
        {11, {k_left}, -3},
        {11, {k_right}, -2},
        {11, {k_esc}, -1},
        {1, {k_down, k_down, k_up, k_enter}, 0},
        {3, {key("q"), k_f1, k_down, k_enter}, 1},
    };
    for (auto& c : cases) {
        make(c.count);
        EXPECT_EQ(act(c.keys), c.result) << c.count << " " << c.keys[0];
    }
}

// From 12 items on. A page is 11 items: two pages down and one step give 0, 11, 22, 23, and a page
// up from the last of 30 gives 29 - 11 = 18.
TEST_F(List, LongLoop) {
    struct {
        int count;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {12, {k_end, k_down, k_enter}, 11},   // no wrap
        {12, {k_up, k_enter}, 0},
        {12, {k_pgdn, k_enter}, 11},
        {12, {k_pgdn, k_pgup, k_enter}, 0},
        {12, {k_right, k_enter}, 11},          // Left and Right page here
        {12, {k_right, k_left, k_enter}, 0},
        {30, {k_right, k_right, k_down, k_enter}, 23},
        {30, {k_end, k_left, k_enter}, 18},
        {30, {k_end, k_esc}, -1},
        {30, {k_space, k_home, k_enter}, 0},
    };
    for (auto& c : cases) {
        make(c.count);
        EXPECT_EQ(act(c.keys), c.result) << c.count << " " << c.keys.size();
    }
}

// The top item is the cursor's index minus 5, held between 0 and count - 11. With 30 items, cursor
// 11 gives top 6 and row 5; cursor 29 would give 24 but is held at 19, so the cursor moves down to
// row 10. In each case top + row is the cursor's index.
TEST_F(List, WindowFollowsTheCursor) {
    struct {
        int count;
        std::vector<int> keys;
        int top;   // first item shown
        int row;   // window row of the cursor
    } cases[] = {
        {12, {k_pgdn}, 1, 10},
        {12, {k_pgdn, k_pgup}, 0, 0},
        {30, {k_down, k_down, k_down, k_down, k_down}, 0, 5},
        {30, {k_down, k_down, k_down, k_down, k_down, k_down}, 1, 5},   // 5 -> 6 scrolls by one
        {30, {k_end}, 19, 10},
        {30, {k_end, k_up, k_up, k_up, k_up, k_up}, 19, 5},
        {30, {k_end, k_up, k_up, k_up, k_up, k_up, k_up}, 18, 5},
        {30, {k_end, k_home}, 0, 0},
        {30, {k_pgdn}, 6, 5},
        {30, {k_end, k_down}, 19, 10},
        {11, {k_end}, 0, 10},
    };
    for (auto& c : cases) {
        make(c.count);
        EXPECT_EQ(act(c.keys), ran_out);
        EXPECT_EQ(first_shown(), c.top) << c.count << " " << c.keys.size();
        // lit gives -2 for two highlighted rows, so this also catches an old bar left behind by
        // scrolling.
        EXPECT_EQ(lit(), c.row) << c.count << " " << c.keys.size();
        for (int r = 0; r < 11 && r < c.count; ++r)
            EXPECT_EQ(shown(r).substr(0, 5 + std::to_string(c.top + r).size()), "item " + std::to_string(c.top + r));
    }
}

// With escf 0, Esc does not leave the menu but moves to item 0 and waits on. End comes first so
// that the move shows: had Esc done nothing, Enter would return count - 1. The counts 11 and 30
// take this through both loops.
TEST_F(List, EscWithoutEscfGoesBackToTheTop) {
    for (int count : {11, 30}) {
        s.clear();
        make(count, 0);
        EXPECT_EQ(act({k_end, k_esc}), ran_out) << count;
        EXPECT_EQ(first_shown(), 0) << count;
        EXPECT_EQ(lit(), 0) << count;
        EXPECT_EQ(act({k_end, k_esc, k_enter}), 0) << count;
    }
}

TEST_F(List, KeyWithoutMeaningKeepsTheHighlight) {
    for (int count : {5, 30}) {
        make(count);
        EXPECT_EQ(act({k_down, key("q"), k_f1, k_del, k_tab}), ran_out) << count;
        // Item 1 must stay lit: a dropped key may neither move the bar nor wipe it.
        EXPECT_EQ(lit(), 1) << count;
    }
}

TEST_F(List, ScreenGivenBack) {
    for (int count : {4, 30}) {
        make(count);
        // Must follow make, which ends by clearing the page. The pattern makes cells that are not
        // restored visible.
        pattern_page();
        auto before = snapshot();
        EXPECT_EQ(act({k_end, k_enter}), count - 1);
        // Row 24 is left out of the comparison because the menu writes its hint there.
        EXPECT_EQ(changed(before, snapshot(), 0, 23), std::vector<std::string>{}) << count;
    }
}

TEST_F(List, LongItemsAreCut) {
    s = {std::string(70, 'w'), "x"};
    // p holds pointers into the strings of s, so s must not change while the menu is in use.
    p = {s[0].c_str(), s[1].c_str()};
    m = menudyninit(p.data(), 2, 1, 21, 1, 1);
    EXPECT_EQ(m->len, 60);
    // At the requested column 21 the right edge would fall on 21 + 60 + 3 = 84, beyond the last
    // column, 79, so the box is moved left.
    EXPECT_EQ(m->y, 14);
    EXPECT_EQ(m->endy, 77);
    clear_page();
    EXPECT_EQ(act({}), ran_out);
    // Column 15 is the left blank, 16 to 75 hold the 60 letters kept, 76 is blank and 77 is the
    // edge.
    EXPECT_EQ(row_text(2, 15, 77), " " + std::string(60, 'w') + " │");
    EXPECT_EQ(row_attr(2, 75), 32);
    EXPECT_EQ(row_attr(2, 76), 112) << "past the cut text: the box's own blank";
}
