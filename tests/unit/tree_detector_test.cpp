// Ends that lie within a few hundredths of a unit of a long edge, where cmpvr's single
// precision misjudges their side, in both directions (truly right judged left, truly left
// judged right): the order of the edges in the tree must still be the lines' own, so that
// both constructions (from the ranks and by the rules) answer every point with the
// boundaries the exact geometry gives. The fixtures below each once made the tree name an
// edge hidden behind the true boundary. Searched for near both sides of long edges as well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "task/math.h"
#include "geometry/order.h"
#include "tests/support/brute.h"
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

using bounds = std::pair<const list_rebro*, const list_rebro*>;   // left, right

std::string name(const bounds& b) { return name(b.first) + " | " + name(b.second); }

// The boundaries of (x, y) in a tree.
bounds found(list_knots* t, float x, float y) {
    list_rebro *l = nullptr, *r = nullptr;
    fastsearch(t, x, y, &l, &r);   // the reference itself for a tree not built from ranks
    return {l, r};
}

// ... by the reference, node by node.
bounds referenced(list_knots* t, float x, float y) {
    list_rebro *l = nullptr, *r = nullptr;
    treesearch(t, x, y, &l, &r);
    return {l, r};
}

// ... as "left | right".
std::string answer(list_knots* t, float x, float y) { return name(found(t, x, y)); }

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

// The boundaries of the whole-numbered point (px, py) by the exact geometry.
bounds exact(long long px, long long py) { return brute::bounds(px, py); }

// ... as "left | right".
std::string truth(long long px, long long py) { return name(exact(px, py)); }

class TreeDetector : public ::testing::Test {
protected:
    void SetUp() override { parkdata(); }
    void TearDown() override { parkdata(); }
};
}  // namespace

TEST_F(TreeDetector, EndsWhoseSideCmpvrMisjudgesKeepTheLinesOrder) {
    struct {
        const char* why;
        std::vector<seg> es;
        float x, y;            // a point both trees must answer as the lines lie
        const char* answer;
        int direction;         // of cmpvr's misjudgment
    } cases[] = {
        {"an end truly left judged right, a hair from a long edge",
         {{9387, 2630, 71, 8701}, {1116, 8020, 1100, 8025}}, 1076, 8021,
         "none | (1116,8020)-(1100,8025)", -1},
        {"an end truly right judged left, between one and eight units of the last place away",
         {{1159, 4130, 8493, 5715}, {8220, 5656, 8300, 5670}}, 8180, 5657,
         "none | (1159,4130)-(8493,5715)", 1},
        {"an end truly right judged left", {{6303, 1163, 3276, 5598}, {5557, 2256, 9999, 2300}}, 5500, 2257,
         "none | (6303,1163)-(3276,5598)", 1},
        // Two edges to one upper end, 0.0006 apart at the lower end of the shorter, which
        // cmpvr puts left of the longer: half a unit away the tree named the shorter one.
        {"a sliver between two long edges far from the origin",
         {{-29166, -12912, -29168, -2736}, {-29166, -12915, -29168, -2736}}, -29168, -5509,
         "none | (-29166,-12915)-(-29168,-2736)", 1},
    };
    for (auto& c : cases) {
        load(c.es);
        EXPECT_EQ(misjudged(), c.direction) << c.why;
        std::vector<int> rank;
        EXPECT_TRUE(edgeranks(&rank)) << c.why << ": the ranks were refused";
        list_knots* fast = maketree();
        list_knots* slow = maketree_literal();
        EXPECT_EQ(answer(fast, c.x, c.y), c.answer) << c.why;
        EXPECT_EQ(answer(slow, c.x, c.y), c.answer) << c.why;
        EXPECT_EQ(truth(long(c.x), long(c.y)), c.answer) << c.why;
        deltree(fast);
        deltree(slow);
    }
}

// Long edges across the field, and short ones with an end beside them on either side at
// the heights where the line passes nearest to a whole number (within a few hundredths of
// a unit, where the rounding of cmpvr can decide): the ranks always serve, and both trees
// answer the points around the end and beside the long edge within the short one's span,
// on the long edge's line too, as the exact geometry does. The search
// must meet both directions of misjudgment, or it proves nothing.
TEST_F(TreeDetector, SearchNearBothSidesOfLongEdges) {
    std::mt19937 g(21);
    std::uniform_int_distribution<int> c(0, 9999), len(5, 300);
    int right_as_left = 0, left_as_right = 0, checked = 0, tried = 0;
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
                const std::string set = "{" + std::to_string(a.x0) + "," + std::to_string(a.y0) + "," +
                                        std::to_string(a.x1) + "," + std::to_string(a.y1) + "},{" +
                                        std::to_string(b.x0) + "," + std::to_string(b.y0) + "," +
                                        std::to_string(b.x1) + "," + std::to_string(b.y1) + "}";
                ASSERT_TRUE(edgeranks(&rank)) << "ranks refused for " << set;
                list_knots* fast = maketree();
                list_knots* slow = maketree_literal();
                // Around the end at its height, and a unit and halfway into the short edge's
                // span, where the two edges share a slab and their order decides.
                const int toward = b.y1 > b.y0 ? 1 : -1;
                for (int h : {y, y + toward, (b.y0 + b.y1) / 2}) {
                    long long xa = (static_cast<long long>(a.x0) * den + static_cast<long long>(h - a.y0) * (a.x1 - a.x0)) / den;
                    for (int e = -4; e <= 4; ++e) {
                        const long long px = (h == y ? x : xa) + e;
                        bounds got = found(fast, float(px), float(h)), rules = found(slow, float(px), float(h));
                        if (got != rules)
                            FAIL() << set << " point (" << px << "," << h << "): " << name(got) << " against the rules' "
                                   << name(rules);
                        if (got != referenced(fast, float(px), float(h)))
                            FAIL() << set << " point (" << px << "," << h << "): the fast descent against the reference";
                        bounds want = exact(px, h);
                        ++checked;
                        if (got != want) FAIL() << set << " point (" << px << "," << h << "): " << name(got) << " against " << name(want);
                    }
                }
                deltree(fast);
                deltree(slow);
            }
        }
    }
    EXPECT_GT(right_as_left, 0) << "no end truly right judged left was met";
    EXPECT_GT(left_as_right, 0) << "no end truly left judged right was met";
    EXPECT_GT(checked, 10 * tried) << "few points were checked against the geometry";
    RecordProperty("tried", tried);
    RecordProperty("right_as_left", right_as_left);
    RecordProperty("left_as_right", left_as_right);
}
