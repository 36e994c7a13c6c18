// Graphs where cmpvr's rounding misjudges the side of an end against another edge: the
// ranking must still come out, name exactly the pairs on which lefter goes against it,
// and the tree built from it must be the tree of trapezium node for node, also where such
// a pair crosses a slab among a hundred or more other edges (the sorted insertion) or
// where one of them is an inner edge of a slab the other crosses (the groups).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "geometry/order.h"
#include "task/math.h"
#include "tests/support/edgesets.h"

namespace {
void load(const std::vector<seg>& es) {
    parkdata();
    for (const seg& s : es) {
        float mm[4] = {float(s.x0), float(s.y0), float(s.x1), float(s.y1)};
        initreb(mm);
    }
}

// The first difference of two trees, "" when they are the same node for node.
std::string diff(const list_knots* a, const list_knots* b, const std::string& path) {
    if (!a || !b) return (a || b) ? path + ": one subtree is empty" : "";
    if (a->reb != b->reb) return path + ": another edge";
    if (std::memcmp(&a->y, &b->y, sizeof(float)) != 0) return path + ": another split";
    std::string l = diff(a->left, b->left, path + "L");
    return l.empty() ? diff(a->right, b->right, path + "R") : l;
}

// A long edge, a short one from a point a few thousandths of a unit beside its line whose
// side cmpvr misjudges, and combs of long edges on both sides that cross the same slabs.
std::vector<seg> misjudgedset(std::mt19937& g, int comb) {
    std::uniform_int_distribution<int> c(0, 9999), len(5, 400), dd(-8, 8);
    for (;;) {
        seg a{4000 + c(g) % 2000, c(g) % 1500, 12000 + c(g) % 4000, 28000 + c(g) % 4000};
        if (g() & 1) std::swap(a.x0, a.x1);
        long long den = a.y1 - a.y0;
        int y = a.y0 + 2000 + c(g) % 20000;
        long long num = static_cast<long long>(a.x0) * den + static_cast<long long>(y - a.y0) * (a.x1 - a.x0);
        long long lo = num >= 0 ? num / den : -((-num + den - 1) / den);
        long long x = lo + (g() & 1);
        long long d = x * den - num;
        if (d == 0 || d < -8 * den / 1000 || d > 8 * den / 1000) continue;
        list_vershina la{float(a.x0), float(a.y0), nullptr}, lb{float(a.x1), float(a.y1), nullptr};
        list_vershina v{float(x), float(y), nullptr};
        list_rebro r{&la, &lb, nullptr};
        if (cmpvr(&v, &r) != (d > 0 ? 1 : 0)) continue;   // judged right: try again
        int dx = (d > 0 ? 1 : -1) * len(g);
        seg b{int(x), y, int(x) + dx, y + (g() % 2 ? 1 : -1) * len(g)};
        if (!planar_pair(a, b)) continue;
        std::vector<seg> es{a, b};
        for (int k = 0; k < comb; ++k) {
            es.push_back({-30000 + 40 * k + dd(g), -30000 + c(g) % 500, -29000 + 40 * k, 32000 - c(g) % 500});
            es.push_back({20000 + 40 * k, -30000 + c(g) % 500, 20500 + 40 * k + dd(g), 32000 - c(g) % 500});
        }
        std::shuffle(es.begin(), es.end(), g);
        return es;
    }
}

// Large triangulations over the whole range, where long edges pass within a hair of ends.
std::vector<seg> widetriangulation(std::mt19937& g, int n) {
    std::vector<seg> es;
    for (int pts = n / 3 + 6; static_cast<int>(es.size()) < n; pts += 5) es = triangulation(g, pts, 65000, n);
    for (seg& s : es) s = {s.x0 - 32500, s.y0 - 32500, s.x1 - 32500, s.y1 - 32500};
    return es;
}

class TreeOdd : public ::testing::Test {
protected:
    void SetUp() override { parkdata(); }
    void TearDown() override { parkdata(); }
};
}  // namespace

TEST_F(TreeOdd, RanksNameEveryPairLefterTakesOtherwiseAndTheTreeIsTrapeziums) {
    std::mt19937 g(31);
    int withodd = 0, misjudged = 0, sets = 0;
    for (int s = 0; s < 160; ++s) {
        std::vector<seg> es = s % 8 == 7 ? widetriangulation(g, 1500) : misjudgedset(g, s % 4 == 0 ? 0 : 20 + 60 * (s % 4));
        load(es);
        std::vector<int> rank, strict;
        std::vector<std::pair<int, int>> odd;
        ASSERT_TRUE(edgeorder(&rank, &odd)) << "set " << s << ": planar input refused";
        misjudged += !edgeranks(&strict);
        ++sets;
        withodd += !odd.empty();
        std::set<std::pair<int, int>> named(odd.begin(), odd.end());
        EXPECT_EQ(named.size(), odd.size()) << "set " << s << ": a pair named twice";
        std::vector<const list_rebro*> rs;
        for (const list_rebro* r = listreb; r; r = r->next) rs.push_back(r);
        for (std::size_t i = 0; i < rs.size(); ++i)
            for (std::size_t j = i + 1; j < rs.size(); ++j) {
                float lo = std::max(rs[i]->a->y, rs[j]->a->y), hi = std::min(rs[i]->b->y, rs[j]->b->y);
                if (!(lo < hi)) continue;
                bool before = rank[i] < rank[j];
                bool agrees = lefter(rs[i], rs[j]) == (before ? 1 : 0) && lefter(rs[j], rs[i]) == (before ? 0 : 1);
                ASSERT_EQ(!agrees, named.count({int(i), int(j)}) == 1)
                    << "set " << s << ": edges " << i << " and " << j << (agrees ? " named" : " not named");
            }
        list_knots* fast = maketree();
        int edges = 0;
        EXPECT_TRUE(descent(fast, &edges)) << "set " << s << ": not built from the ranks";
        list_knots* slow = maketree_literal();
        ASSERT_EQ(diff(fast, slow, "root"), "") << "set " << s;
        deltree(fast);
        deltree(slow);
    }
    // The generator must have met what it is for: ends misjudged, and lefter misled by some.
    EXPECT_GT(misjudged, sets / 2);
    EXPECT_GT(withodd, sets / 8);
    RecordProperty("withodd", withodd);
    RecordProperty("misjudged", misjudged);
}
