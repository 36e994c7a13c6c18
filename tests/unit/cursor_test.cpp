// Line-window cursor movement: clamping at both ends of the text, moves inside the window,
// scrolling with a partial paint for short moves and a full repaint for long ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/cursor.h"
#include "console/video.h"
#include "platform/platform.h"
#include "tests/support/page.h"

namespace {
constexpr int wx = 12, wy = 1, wc = 78;   // the results window's interior

// A chain whose every line differs from every other in each cell, characters and
// attributes alike (attributes stay below 128, so bit 7 can mark what was on screen).
std::vector<list> chain(int n) {
    std::vector<list> v(n);
    for (int k = 0; k < n; ++k) {
        for (int c = 0; c < 78; ++c) {
            v[k].dat[c].ch = static_cast<uchar>(33 + (k * 13 + c) % 94);
            v[k].dat[c].at = static_cast<uchar>(1 + k);
        }
        v[k].next = k + 1 < n ? &v[k + 1] : nullptr;
    }
    return v;
}

// The window as a caller keeps it: lines l1.. painted, then every cell marked as "old",
// so that a later check tells cells moved by a scroll from cells painted anew. Columns 0
// and 79 of the window rows stand for the frame.
void paint_old(std::vector<list>& t, int wr, int l1) {
    clear_page();
    int n = std::min<int>(wr, static_cast<int>(t.size()) - l1);
    outwin(wx, wy, n, wc, &t[l1]);
    for (int r = 0; r < wr; ++r) {
        for (int c = 0; c < wc; ++c) vid_mem[(wx + r) * 160 + (wy + c) * 2 + 1] |= 0x80;
        write_char(wx + r, 0, '|', 5);
        write_char(wx + r, 79, '|', 5);
    }
}

// Row r of the window shows line `ln` cell by cell; `old` tells whether it must be the
// marked copy (moved or left alone) or a fresh paint from the chain.
void expect_row(const std::vector<list>& t, int r, int ln, bool old, const char* name) {
    for (int c = 0; c < wc; ++c) {
        const unsigned char* cell = vid_mem + (wx + r) * 160 + (wy + c) * 2;
        ASSERT_EQ(cell[0], t[ln].dat[c].ch) << name << " row " << r << " col " << c;
        ASSERT_EQ(cell[1], t[ln].dat[c].at | (old ? 0x80 : 0)) << name << " row " << r << " col " << c;
    }
    EXPECT_EQ(row_text(wx + r, 0, 0), "|") << name;
    EXPECT_EQ(row_attr(wx + r, 79), 5) << name;
}
}  // namespace

TEST(Cursor, MovesScrollsAndRepaints) {
    struct {
        const char* name;
        bool up;
        int i;
        int maxr, wr;
        int l1, vr, dr;           // view before
        int el1, evr, edr;        // view after
        int new_lo, new_hi;       // window rows painted from the chain: [new_lo, new_hi)
    } cases[] = {
        {"up 1 on line 0", true, 1, 30, 8, 0, 0, 0, 0, 0, 0, 0, 0},
        {"up 0 on line 0", true, 0, 30, 8, 0, 0, 0, 0, 0, 0, 0, 0},
        {"home on top row", true, 0, 30, 8, 5, 0, 5, 5, 0, 5, 0, 0},
        {"down 1 on last line", false, 1, 30, 8, 22, 7, 29, 22, 7, 29, 0, 0},
        {"short text, long move", false, 10, 5, 8, 0, 1, 1, 0, 4, 4, 0, 0},
        {"up inside window", true, 2, 30, 8, 8, 5, 13, 8, 3, 11, 0, 0},
        {"down inside window", false, 6, 30, 8, 8, 1, 9, 8, 7, 15, 0, 0},
        {"down 3 past the edge scrolls", false, 3, 40, 8, 13, 7, 20, 16, 7, 23, 5, 8},
        {"down 8 repaints", false, 8, 40, 8, 13, 7, 20, 21, 7, 28, 0, 8},
        {"down 4 past the edge repaints", false, 4, 40, 8, 13, 7, 20, 17, 7, 24, 0, 8},
        {"down clamped to last line", false, 8, 22, 8, 13, 7, 20, 14, 7, 21, 7, 8},
        {"up 8 from row 2 repaints", true, 8, 30, 8, 8, 2, 10, 2, 0, 2, 0, 8},
        {"up 4 past the edge repaints", true, 4, 30, 8, 8, 0, 8, 4, 0, 4, 0, 8},
        {"up 3 from row 1 scrolls", true, 3, 30, 8, 8, 1, 9, 6, 0, 6, 0, 2},
        {"up clamped to line 0", true, 10, 30, 8, 2, 1, 3, 0, 0, 0, 0, 2},
        {"7 rows: down 3 past scrolls", false, 3, 30, 7, 5, 6, 11, 8, 6, 14, 4, 7},
        {"7 rows: down 4 past repaints", false, 4, 30, 7, 5, 6, 11, 9, 6, 15, 0, 7},
        {"7 rows: up 4 past repaints", true, 4, 30, 7, 5, 0, 5, 1, 0, 1, 0, 7},
    };
    for (auto& c : cases) {
        auto t = chain(c.maxr);
        paint_old(t, c.wr, c.l1);
        unsigned char below[160];
        std::copy(vid_mem + (wx + c.wr) * 160, vid_mem + (wx + c.wr + 1) * 160, below);
        int l1 = c.l1, vr = c.vr, dr = c.dr;
        if (c.up)
            curup(c.i, wx, wy, wc, c.wr, &t[0], &l1, &vr, &dr, 19);
        else
            curdn(c.i, wx, wy, wc, c.wr, c.maxr, &t[0], &l1, &vr, &dr, 19);
        EXPECT_EQ(l1, c.el1) << c.name;
        EXPECT_EQ(vr, c.evr) << c.name;
        EXPECT_EQ(dr, c.edr) << c.name;
        EXPECT_EQ(dr, l1 + vr) << c.name;
        int shown = std::min(c.wr, c.maxr - l1);
        for (int r = 0; r < shown; ++r)
            expect_row(t, r, l1 + r, !(r >= c.new_lo && r < c.new_hi), c.name);
        EXPECT_EQ(row_text(wx - 1), std::string(80, ' ')) << c.name << ": row above touched";
        EXPECT_TRUE(std::equal(below, below + 160, vid_mem + (wx + c.wr) * 160))
            << c.name << ": row below touched";
    }
}

TEST(Cursor, ResultsViewKeyDistances) {
    // End passes maxr - vr - 1, which from any row overshoots and is clamped to the last
    // line; Home passes vr and lands on the top row without scrolling.
    auto t = chain(22);
    paint_old(t, 8, 0);
    int l1 = 0, vr = 3, dr = 3;
    curdn(22 - vr - 1, wx, wy, wc, 8, 22, &t[0], &l1, &vr, &dr, 19);
    EXPECT_EQ(dr, 21);
    EXPECT_EQ(vr, 7);
    EXPECT_EQ(l1, 14);
    for (int r = 0; r < 8; ++r) expect_row(t, r, 14 + r, false, "end");
    paint_old(t, 8, 14);
    curup(vr, wx, wy, wc, 8, &t[0], &l1, &vr, &dr, 19);
    EXPECT_EQ(l1, 14);
    EXPECT_EQ(vr, 0);
    EXPECT_EQ(dr, 14);
    for (int r = 0; r < 8; ++r) expect_row(t, r, 14 + r, true, "home");
}
