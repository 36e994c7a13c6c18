// The side of a point against an edge, decided exactly, where the single precision of cmpvr
// misjudges it: points on an edge's line that cmpvr puts right of it (its slope rounded up
// in magnitude, the abscissa then less than the point's x even after its own rounding) and
// points just right of a line that it puts on it. Every descent answers such points by the
// rule (an edge through the point is its right boundary), which none did while they took
// the side from cmpvr's arithmetic.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "picture/viewparts.h"
#include "task/math.h"
#include "tests/support/edgesets.h"

namespace {
struct edgecase {
    float x, y;
    seg e;
    int left;    // the exact side: 1 on the line or left of it
    int cmpvr;   // what the rules' single precision says
    const char* why;
};

// cmpvr's numbers for each: k the slope rounded to single precision, xx the abscissa it
// computes at the point's height, in double and then rounded to single.
const edgecase cases[] = {
    // k = 6/21 rounds to 0.28571430 > 2/7; 4 / k = 13.99999937, in single 13.99999905 < 14.
    {14, 1251, {0, 1247, 21, 1253}, 1, 0, "on the line (x = 21 * 4 / 6 = 14)"},
    // The hole example's outer edge: k = 25/45 rounds to 0.55555558; xx = 31.99999871,
    // in single 31.99999809 < 32.
    {32, 85, {5, 70, 50, 95}, 1, 0, "on the line (x = 5 + 45 * 15 / 25 = 32)"},
    // Its upper end, the pentagon's apex: xx = 49.99999785, in single 49.99999619 < 50.
    {50, 95, {5, 70, 50, 95}, 1, 0, "the edge's own upper end"},
    // k = -6/3482 rounds to -0.0017231476; xx = 354.99992555, in single 354.99993896 < 355.
    {355, 8067, {3837, 8061, 355, 8067}, 1, 0, "the edge's own upper end, a falling edge"},
    // The other way: the line passes 0.00022 left of (5557, 2256); xx = 5556.99977869
    // rounds to 5557 in single, so cmpvr says on it.
    {5557, 2256, {6303, 1163, 3276, 5598}, 0, 1, "just right of the line"},
    // Where cmpvr's rounding happens to fall on the point, both agree.
    {1734, 2240, {3014, 2207, 454, 2273}, 1, 1, "on the line, single precision right too"},
    {10, 5, {10, 0, 10, 20}, 1, 1, "on a vertical edge"},
    {11, 5, {10, 0, 10, 20}, 0, 0, "right of a vertical edge"},
    {5, 50, {0, 0, 10, 10}, 1, 1, "on the line beyond the segment"},
};

void load(const std::vector<seg>& es) {
    parkdata();
    for (const seg& s : es) {
        float mm[4] = {float(s.x0), float(s.y0), float(s.x1), float(s.y1)};
        initreb(mm);
    }
    root_tree = maketree();
}
}  // namespace

TEST(Side, ExactWhereSinglePrecisionMisjudges) {
    for (const edgecase& c : cases) {
        load({c.e});
        ASSERT_NE(listreb, nullptr);
        list_vershina v{c.x, c.y, nullptr};
        EXPECT_EQ(leftof(listreb, c.x, c.y), c.left) << c.why;
        EXPECT_EQ(cmpvr(&v, listreb), c.cmpvr) << c.why << ": the fixture no longer shows cmpvr's rounding";
    }
    parkdata();
}

// A one-edge graph for each case: every descent gives the edge as the right boundary of a
// point on its line and as the left boundary of a point right of it.
TEST(Side, EveryDescentTakesTheExactSide) {
    for (const edgecase& c : cases) {
        load({c.e});
        const list_rebro* e = listreb;
        const list_rebro* want_l = c.left ? nullptr : e;
        const list_rebro* want_r = c.left ? e : nullptr;
        if (c.y < bymin || c.y > bymax) continue;   // beyond the segment the band ends
        list_rebro *fl = nullptr, *fr = nullptr;
        fastsearch(root_tree, c.x, c.y, &fl, &fr);
        EXPECT_EQ(fl, want_l) << c.why;
        EXPECT_EQ(fr, want_r) << c.why;
        int l = -2, r = -2;
        ASSERT_TRUE(rankedfind(root_tree, c.x, c.y, &l, &r));
        EXPECT_EQ(l < 0 ? nullptr : rankededges(root_tree)[l], want_l) << c.why << ", by ranks";
        EXPECT_EQ(r < 0 ? nullptr : rankededges(root_tree)[r], want_r) << c.why << ", by ranks";
        list_rebro *sl = nullptr, *sr = nullptr;
        treesearch(root_tree, c.x, c.y, &sl, &sr);
        const list_rebro* wl = nullptr;
        const list_rebro* wr = nullptr;
        std::vector<viewpic::step> steps = viewpic::descent(root_tree, c.x, c.y, &wl, &wr);
        EXPECT_EQ(sl, want_l) << c.why;
        EXPECT_EQ(sr, want_r) << c.why;
        EXPECT_EQ(wl, want_l) << c.why;
        EXPECT_EQ(wr, want_r) << c.why;
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().right, c.left == 0) << c.why;
    }
    parkdata();
}

// Every lattice point on the lines of random edges of the form's range, and the whole
// numbers beside it: leftof is exact for all of them, and cmpvr misjudges some (so the
// comparison shows what it is there to show).
TEST(Side, LatticePointsOfRandomEdges) {
    std::mt19937 g(3);
    std::uniform_int_distribution<int> c(0, 9999);
    long on = 0, misjudged = 0;
    for (int k = 0; k < 20000; ++k) {
        int ax = c(g), ay = c(g), n = 1 + int(g() % 12);
        int dx = int(g() % 61) - 30, dy = 1 + int(g() % 40);
        int bx = ax + n * dx, by = ay + n * dy;
        if (bx < 0 || bx > 9999 || by > 9999) continue;
        list_vershina a{float(ax), float(ay), nullptr}, b{float(bx), float(by), nullptr};
        list_rebro r{&a, &b, nullptr};
        for (int t = -2; t <= n + 2; ++t)
            for (int e = -1; e <= 1; ++e) {
                float x = float(ax + t * dx + e), y = float(ay + t * dy);
                list_vershina v{x, y, nullptr};
                int want = e <= 0 ? 1 : 0;
                ASSERT_EQ(leftof(&r, x, y), want) << "(" << x << "," << y << ") against (" << ax << "," << ay
                                                  << ")-(" << bx << "," << by << ")";
                on += e == 0;
                misjudged += cmpvr(&v, &r) != want;
            }
    }
    EXPECT_GT(on, 100000);
    EXPECT_GT(misjudged, 0);
    RecordProperty("misjudged", int(misjudged));
}
