// The detector that lets the tree be built from the edges' ranks: it must refuse every
// graph where cmpvr's rounding could judge an end's side against another edge otherwise
// than the exact line does, in both directions (truly right judged left, truly left judged
// right), out to its margin; the fixtures below were each accepted once by a weaker
// detector and answered a point otherwise than the tree built by the rules. Searched for
// near both sides of long edges as well.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "task/math.h"
#include "geometry/order.h"
#include "tests/support/edgesets.h"

namespace {
void load(const std::vector<seg>& es) {
    parkdata();
    for (const seg& s : es) {
        float mm[4] = {float(s.x0), float(s.y0), float(s.x1), float(s.y1)};
        initreb(mm);
    }
}

std::string name(const list_rebro* r) {
    if (!r) return "none";
    return "(" + std::to_string(int(r->a->x)) + "," + std::to_string(int(r->a->y)) + ")-(" +
           std::to_string(int(r->b->x)) + "," + std::to_string(int(r->b->y)) + ")";
}

// The boundaries of (x, y) in the tree maketree builds (from the ranks when the detector
// lets it) and in the tree the rules build, as "left | right".
std::string answer(list_knots* t, float x, float y) {
    list_rebro *l = nullptr, *r = nullptr;
    treesearch(t, x, y, &l, &r);
    return name(l) + " | " + name(r);
}

// The exact side of the end v against the line of r: -1 left, 0 on it, 1 right.
int exact_side(const list_vershina* v, const list_rebro* r) {
    long long ax = long(r->a->x), ay = long(r->a->y), bx = long(r->b->x), by = long(r->b->y);
    long long d = (long(v->x) - ax) * (by - ay) - (long(v->y) - ay) * (bx - ax);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// How cmpvr misjudges an end of one edge against another in the loaded graph: +1 when an
// end truly right of a line is judged on or left of it, -1 for the other way, 0 none.
int misjudged() {
    int found = 0;
    for (const list_rebro* r = listreb; r; r = r->next)
        for (const list_rebro* e = listreb; e; e = e->next) {
            if (e == r) continue;
            for (const list_vershina* v : {e->a, e->b}) {
                if (!(v->y > r->a->y && v->y < r->b->y)) continue;
                int side = exact_side(v, r);
                bool left = cmpvr(v, r) == 1;   // cmpvr: 1 when the end is left of the edge
                if (side > 0 && left) found = 1;
                if (side < 0 && !left) found = -1;
            }
        }
    return found;
}

class TreeDetector : public ::testing::Test {
protected:
    void SetUp() override { parkdata(); }
    void TearDown() override { parkdata(); }
};
}  // namespace

TEST_F(TreeDetector, EndsWhoseSideCmpvrMisjudgesAreRefused) {
    struct {
        const char* why;
        std::vector<seg> es;
        float x, y;            // a point the two trees must answer alike
        const char* answer;    // as the rules' tree answers it
        int direction;         // of cmpvr's misjudgment
    } cases[] = {
        {"an end truly left judged right, a hair from a long edge (the near-end test's case)",
         {{9387, 2630, 71, 8701}, {1116, 8020, 1100, 8025}}, 1076, 8021,
         "none | (9387,2630)-(71,8701)", -1},
        {"an end truly right judged left, between one and eight units of the last place away",
         {{1159, 4130, 8493, 5715}, {8220, 5656, 8300, 5670}}, 8180, 5657,
         "none | (8220,5656)-(8300,5670)", 1},
        {"an end truly right judged left", {{6303, 1163, 3276, 5598}, {5557, 2256, 9999, 2300}}, 5500, 2257, "", 1},
    };
    for (auto& c : cases) {
        load(c.es);
        int dir = misjudged();
        if (c.direction) {
            EXPECT_EQ(dir, c.direction) << c.why;
        }
        std::vector<int> rank;
        EXPECT_FALSE(edgeranks(&rank)) << c.why << ": the ranks were let through";
        list_knots* fast = maketree();
        list_knots* slow = maketree_literal();
        EXPECT_EQ(answer(fast, c.x, c.y), answer(slow, c.x, c.y)) << c.why;
        if (*c.answer) {
            EXPECT_EQ(answer(slow, c.x, c.y), c.answer) << c.why;
        }
        deltree(fast);
        deltree(slow);
    }
}

// Long edges across the field, and short ones with an end beside them on either side at
// the heights where the line passes nearest to a whole number (within a few hundredths of
// a unit, where the rounding of cmpvr can decide): wherever the detector lets the ranks
// through, cmpvr judges every end as the exact line does, and the two trees answer points
// at the ends' heights alike. The search must meet both directions of misjudgment, or it
// proves nothing.
TEST_F(TreeDetector, SearchNearBothSidesOfLongEdges) {
    std::mt19937 g(21);
    std::uniform_int_distribution<int> c(0, 9999), len(5, 300);
    int right_as_left = 0, left_as_right = 0, ranked = 0, tried = 0;
    for (int k = 0; k < 600; ++k) {
        seg a{c(g) % 2500, c(g) % 3000, 7500 + c(g) % 2500, 7000 + c(g) % 3000};
        if (g() & 1) std::swap(a.x0, a.x1);
        long long den = a.y1 - a.y0;
        for (int y = a.y0 + 1; y < a.y1; ++y) {
            // The line at y is num / den; the whole numbers on either side of it.
            long long num = static_cast<long long>(a.x0) * den + static_cast<long long>(y - a.y0) * (a.x1 - a.x0);
            long long lo = num >= 0 ? num / den : -((-num + den - 1) / den);
            for (long long x : {lo, lo + 1}) {
                long long d = x * den - num;   // the distance times den, its sign the side
                if (d == 0 || d < -80 || d > 80) continue;
                // The nearest ends, where cmpvr errs, all; farther out to the margin, some.
                if ((d < -8 || d > 8) && g() % 8) continue;
                int dx = (d > 0 ? 1 : -1) * len(g);
                seg b{int(x), y, int(x) + dx, y + (g() % 2 ? 1 : -1) * len(g)};
                if (b.x1 < 0 || b.x1 > 9999 || b.y1 < 0 || b.y1 > 9999 || !planar_pair(a, b)) continue;
                ++tried;
                load({a, b});
                int dir = misjudged();
                right_as_left += dir == 1;
                left_as_right += dir == -1;
                std::vector<int> rank;
                if (!edgeranks(&rank)) continue;
                ++ranked;
                ASSERT_EQ(dir, 0) << "ranks let through for {" << a.x0 << "," << a.y0 << "," << a.x1 << ","
                                  << a.y1 << "},{" << b.x0 << "," << b.y0 << "," << b.x1 << "," << b.y1 << "}";
                list_knots* fast = maketree();
                list_knots* slow = maketree_literal();
                for (int e = -3; e <= 3; ++e)
                    ASSERT_EQ(answer(fast, float(x + e), float(y)), answer(slow, float(x + e), float(y)))
                        << "point (" << x + e << "," << y << ")";
                deltree(fast);
                deltree(slow);
            }
        }
    }
    EXPECT_GT(right_as_left, 0) << "no end truly right judged left was met";
    EXPECT_GT(left_as_right, 0) << "no end truly left judged right was met";
    EXPECT_GT(ranked, tried / 4) << "the detector refused nearly everything";
    RecordProperty("tried", tried);
    RecordProperty("right_as_left", right_as_left);
    RecordProperty("left_as_right", left_as_right);

}
