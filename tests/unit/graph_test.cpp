// The planar graph: normalisation, merging, the order of both lists and the extent, and
// the lists compared with a plain sorted insertion from the head on inputs full of ties.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "memory/alloc.h"
#include "geometry/geometry.h"
#include "task/math.h"

namespace {
// Points compare by exact float equality. That is sound here because the tests feed small whole
// numbers, which a float holds without rounding.
struct pt {
    float x, y;
    bool operator==(const pt&) const = default;
};
// The comparison depends on direction: a must be the lower end, so an edge stored upside down
// fails even with the right two points.
struct ed {
    pt a, b;
    bool operator==(const ed&) const = default;
};

std::vector<pt> vertices() {
    std::vector<pt> v;
    for (const list_vershina* p = listver; p; p = p->next) v.push_back({p->x, p->y});
    return v;
}

// Copying coordinates out through r->a and r->b loses the identity of the vertex records, so tests
// about sharing compare the pointers themselves.
std::vector<ed> edges() {
    std::vector<ed> v;
    for (const list_rebro* r = listreb; r; r = r->next)
        v.push_back({{r->a->x, r->a->y}, {r->b->x, r->b->y}});
    return v;
}

void add(float x0, float y0, float x1, float y1) {
    float mm[4] = {x0, y0, x1, y1};
    initreb(mm);
}

// The lists as a sorted insertion from the head builds them, one record at a time.
struct reference {
    // Both vectors run from high to low, ver by y and reb by the y of the lower end.
    std::vector<pt> ver;
    std::vector<ed> reb;
    float ymin = 0, ymax = 0;

    // Returns the point by value, since a later insert may move the vector's elements.
    pt initver(float x, float y) {
        if (ver.empty()) {
            ver.push_back({x, y});
            ymin = ymax = y;
            return ver[0];
        }
        // One branch is enough: ymin never exceeds ymax, so a new height cannot pass both.
        if (y < ymin)
            ymin = y;
        else if (y > ymax)
            ymax = y;
        // A height equal to the head's also counts as head, so a new point goes in front of the
        // first run but behind any later run. With heights 5, 3, 3, 1, a new point at 5 goes to
        // index 0 and a new one at 3 goes to index 3.
        bool head = y >= ver[0].y;
        std::size_t i = 0;
        if (!head)
            while (i < ver.size() && ver[i].y > y) ++i;
        // Even for the head case the whole run of equal height is searched first, because a
        // repeated point may sit anywhere in it.
        for (; i < ver.size() && ver[i].y == y; ++i)
            if (ver[i].x == x) return ver[i];
        ver.insert(ver.begin() + static_cast<long>(head ? 0 : i), {x, y});
        return {x, y};
    }

    void initreb(float x0, float y0, float x1, float y1) {
        // Returning before initver keeps the ends of a horizontal edge out of the vertex list and
        // out of the extent.
        if (y0 == y1) return;
        // The ends must go in as given, first then second, because the order decides ties. With
        // (0,5) at the head, adding (1,5) and then (1,9) leaves (1,9), (1,5), (0,5); the reverse
        // order would leave (1,9), (0,5), (1,5).
        pt s = initver(x0, y0), e = initver(x1, y1);
        ed r = y0 < y1 ? ed{s, e} : ed{e, s};
        if (reb.empty()) {
            reb.push_back(r);
            return;
        }
        float key = r.a.y;
        std::size_t i = 0;
        bool head = key >= reb[0].a.y;
        if (!head)
            while (i < reb.size() && reb[i].a.y > key) ++i;
        // Equal edges have equal lower heights, so a repeat can only be in this run.
        for (; i < reb.size() && reb[i].a.y == key; ++i)
            if (reb[i] == r) return;
        reb.insert(reb.begin() + static_cast<long>(head ? 0 : i), r);
    }
};
}  // namespace

// The lists are globals, so they are emptied before each test as well as after it.
class Graph : public ::testing::Test {
protected:
    void SetUp() override { parkdata(); }
    void TearDown() override { parkdata(); }
};

// The horizontal edge adds nothing. The other three all have lower height 0, so each goes in at
// the head and the list shows the newest first.
TEST_F(Graph, DefaultData) {
    add(10, 20, 30, 20);
    add(10, 0, 10, 20);
    add(30, 0, 30, 20);
    add(10, 0, 30, 20);
    EXPECT_EQ(vertices(), (std::vector<pt>{{30, 20}, {10, 20}, {10, 0}, {30, 0}}));
    EXPECT_EQ(edges(), (std::vector<ed>{{{10, 0}, {30, 20}}, {{30, 0}, {30, 20}}, {{10, 0}, {10, 20}}}));
    EXPECT_EQ(bymin, 0);
    EXPECT_EQ(bymax, 20);
}

TEST_F(Graph, NormalisingAndMerging) {
    struct {
        const char* name;
        std::vector<std::vector<float>> in;
        std::vector<ed> edges;
        int vertices;
    } cases[] = {
        {"an edge entered downwards", {{5, 9, 5, 1}}, {{{5, 1}, {5, 9}}}, 2},
        {"the same edge twice", {{1, 2, 3, 4}, {1, 2, 3, 4}}, {{{1, 2}, {3, 4}}}, 2},
        {"once each way", {{1, 2, 3, 4}, {3, 4, 1, 2}}, {{{1, 2}, {3, 4}}}, 2},
        {"a repeat behind the head is found in its run",
         {{0, 0, 0, 10}, {5, 0, 5, 10}, {0, 0, 0, 10}},
         {{{5, 0}, {5, 10}}, {{0, 0}, {0, 10}}},
         4},
        {"a repeat of a lower run", {{0, 0, 0, 10}, {0, 5, 0, 8}, {0, 10, 0, 0}},
         {{{0, 5}, {0, 8}}, {{0, 0}, {0, 10}}},
         4},
        {"equal lower heights, not equal: the newer in front at the head",
         {{0, 3, 1, 9}, {2, 3, 2, 9}},
         {{{2, 3}, {2, 9}}, {{0, 3}, {1, 9}}},
         4},
        {"equal lower heights below the head: the newer behind its run",
         {{0, 3, 1, 9}, {2, 3, 2, 9}, {0, 5, 0, 6}, {4, 3, 4, 4}},
         {{{0, 5}, {0, 6}}, {{2, 3}, {2, 9}}, {{0, 3}, {1, 9}}, {{4, 3}, {4, 4}}},
         8},
        {"horizontal edges leave nothing", {{0, 4, 9, 4}, {1, 1, 5, 1}}, {}, 0},
    };
    for (auto& c : cases) {
        // The cases share the global lists, so each must start from empty ones.
        parkdata();
        for (auto& e : c.in) add(e[0], e[1], e[2], e[3]);
        EXPECT_EQ(edges(), c.edges) << c.name;
        EXPECT_EQ(static_cast<int>(vertices().size()), c.vertices) << c.name;
    }
}

TEST_F(Graph, SharedEndsShareOneRecord) {
    add(0, 0, 4, 4);
    add(4, 4, 8, 0);
    add(8, 0, 0, 0);   // horizontal, but its ends already exist: nothing new
    ASSERT_EQ(edges().size(), 2u);
    const list_rebro* r1 = listreb;
    const list_rebro* r2 = listreb->next;
    // Compares addresses: both edges have (4,4) as their upper end and must point to the same
    // record.
    EXPECT_EQ(r1->b, r2->b);
    EXPECT_EQ(vertices().size(), 3u);
}

TEST_F(Graph, AllHorizontalKeepsTheOldExtent) {
    add(0, 3, 0, 7);
    parkdata();
    add(0, 1, 5, 1);
    EXPECT_EQ(listver, nullptr);
    EXPECT_EQ(listreb, nullptr);
    EXPECT_EQ(bymin, 3);
    EXPECT_EQ(bymax, 7);
    add(2, 9, 2, 12);   // the next vertex resets the extent
    // If the old extent were only widened, bymin would still be 3 here.
    EXPECT_EQ(bymin, 9);
    EXPECT_EQ(bymax, 12);
}

TEST_F(Graph, SameListsAsSortedInsertion) {
    // Coordinates from a small range, so that equal heights, repeated points and repeated
    // edges are frequent.
    std::mt19937 g(7);
    for (int round = 0; round < 40; ++round) {
        parkdata();
        reference ref;
        // Round 0 draws 20 edges from only 9 points; the grid is at most 8 by 8.
        int range = 2 + round % 6;
        std::uniform_int_distribution<int> c(0, range);
        int n = 20 + round * 5;
        for (int k = 0; k < n; ++k) {
            float m[4] = {float(c(g)), float(c(g)), float(c(g)), float(c(g))};
            initreb(m);
            ref.initreb(m[0], m[1], m[2], m[3]);
        }
        ASSERT_EQ(vertices(), ref.ver) << "round " << round;
        ASSERT_EQ(edges(), ref.reb) << "round " << round;
        // With no vertex, the globals keep the previous extent while the reference still holds
        // zeros, so comparing them would mean nothing.
        if (!ref.ver.empty()) {
            EXPECT_EQ(bymin, ref.ymin);
            EXPECT_EQ(bymax, ref.ymax);
        }
        // Every edge end is a record of the vertex list.
        std::set<const list_vershina*> recs;
        for (const list_vershina* v = listver; v; v = v->next) recs.insert(v);
        for (const list_rebro* r = listreb; r; r = r->next) {
            EXPECT_TRUE(recs.count(r->a) && recs.count(r->b));
            // Strictly less, as a horizontal edge must not be stored.
            EXPECT_LT(r->a->y, r->b->y);
        }
    }
}

TEST_F(Graph, BatchGivesTheSameListsAndRecords) {
    // The batch that reads the input against the insertion from the head, on the same
    // tie-ridden inputs, also with edges added one by one after the batch.
    std::mt19937 g(11);
    for (int round = 0; round < 60; ++round) {
        parkdata();
        reference ref;
        int range = 1 + round % 7;
        // Every third round also draws negative coordinates.
        std::uniform_int_distribution<int> c(round % 3 ? 0 : -range, range);
        int n = 1 + round * 4;
        std::vector<float> mm;
        for (int k = 0; k < 4 * n; ++k) mm.push_back(float(c(g)));
        // The reference takes the edges in input order, since arrival order settles ties.
        for (int k = 0; k < n; ++k) ref.initreb(mm[4 * k], mm[4 * k + 1], mm[4 * k + 2], mm[4 * k + 3]);
        initrebs(mm.data(), n);
        for (int k = 0; k < round % 4; ++k) {   // more, one at a time
            float m[4] = {float(c(g)), float(c(g)), float(c(g)), float(c(g))};
            initreb(m);
            ref.initreb(m[0], m[1], m[2], m[3]);
        }
        ASSERT_EQ(vertices(), ref.ver) << "round " << round;
        ASSERT_EQ(edges(), ref.reb) << "round " << round;
        if (!ref.ver.empty()) {
            EXPECT_EQ(bymin, ref.ymin) << "round " << round;
            EXPECT_EQ(bymax, ref.ymax) << "round " << round;
        }
        // One record per point, shared by every edge that ends there.
        std::set<std::pair<float, float>> points;
        std::set<const list_vershina*> recs;
        for (const list_vershina* v = listver; v; v = v->next) {
            EXPECT_TRUE(points.insert({v->x, v->y}).second) << "round " << round;
            recs.insert(v);
        }
        for (const list_rebro* r = listreb; r; r = r->next)
            EXPECT_TRUE(recs.count(r->a) && recs.count(r->b)) << "round " << round;
    }
}

TEST_F(Graph, BatchLaysTheRecordsOutInTheListsOrder) {
    // A walk along either list reads memory in order: each record follows the one before it
    // but where the pool went on in a new block.
    std::mt19937 g(5);
    std::uniform_int_distribution<int> c(0, 300);
    const int n = 6000;
    std::vector<float> mm;
    for (int k = 0; k < 4 * n; ++k) mm.push_back(float(c(g)));
    initrebs(mm.data(), n);
    // Returns the number of steps whose next record does not start exactly size bytes further on,
    // and the number of all steps.
    auto jumps = [](const auto* head, std::size_t size) {
        int j = 0, count = 0;
        for (const auto* r = head; r && r->next; r = r->next, ++count)
            if (reinterpret_cast<const char*>(r->next) != reinterpret_cast<const char*>(r) + size) ++j;
        return std::pair<int, int>{j, count};
    };
    // Records are spaced at their size rounded up to a multiple of 16: 24 bytes would take (24 +
    // 15) / 16 * 16 = 32.
    auto [vj, vn] = jumps(listver, (sizeof(list_vershina) + 15) / 16 * 16);
    auto [ej, en] = jumps(listreb, (sizeof(list_rebro) + 15) / 16 * 16);
    // Short lists would have few jumps in whatever order they lay, so the lengths are checked
    // first.
    ASSERT_GT(vn, 1000);
    ASSERT_GT(en, 4000);
    EXPECT_LE(vj + ej, graphblocks()) << vj << " and " << ej << " steps out of order";
}

TEST_F(Graph, ParkdataReleasesEverything) {
    int base = alloc_count();
    // The upper height k % 7 + 1 runs from 1 to 7 and is never 0, so no edge is dropped as
    // horizontal.
    for (int k = 0; k < 50; ++k) add(float(k), 0, float(k + 1), float(k % 7 + 1));
    root_tree = maketree();
    // Without this growth, the return to base below would prove nothing.
    EXPECT_GT(alloc_count(), base);
    parkdata();
    EXPECT_EQ(alloc_count(), base);
    EXPECT_EQ(listver, nullptr);
    EXPECT_EQ(listreb, nullptr);
    EXPECT_EQ(root_tree, nullptr);
}
