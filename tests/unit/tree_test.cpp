// The trapezoid search tree: edges against a slab, a point against an edge in the stated
// single-precision arithmetic, the order of two edges, the median set, balancing, and
// whole trees node for node.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "memory/alloc.h"
#include "geometry/geometry.h"
#include "task/math.h"

namespace {
// An edge with its own two vertices, for the functions that take any edge.
struct edge {
    list_vershina a, b;
    list_rebro r;
    edge(float ax, float ay, float bx, float by)
        : a{ax, ay, nullptr}, b{bx, by, nullptr}, r{&a, &b, nullptr} {}
    edge(const edge& o) : a(o.a), b(o.b), r{&a, &b, nullptr} {}
};

void add(float x0, float y0, float x1, float y1) {
    float mm[4] = {x0, y0, x1, y1};
    initreb(mm);
}

std::string num(float v) { return std::to_string(static_cast<int>(v)); }

std::string name(const list_rebro* r) {
    return "(" + num(r->a->x) + "," + num(r->a->y) + ")-(" + num(r->b->x) + "," + num(r->b->y) + ")";
}

// node [left; right], median nodes as "median y", none as "none".
std::string show(const list_knots* k) {
    if (!k) return "none";
    std::string head = k->reb ? name(k->reb) : "median " + num(k->y);
    return head + " [" + show(k->left) + "; " + show(k->right) + "]";
}
}  // namespace

class Tree : public ::testing::Test {
protected:
    void SetUp() override {
        parkdata();
        balfaults();
    }
    void TearDown() override { parkdata(); }
};

TEST(Slab, OverAndIntern) {
    struct {
        edge e;
        float y0, y1;
        int over, intern;
    } cases[] = {
        {{0, 0, 0, 10}, 0, 10, 1, 0},   // spans exactly
        {{0, 0, 0, 10}, 2, 8, 1, 0},
        {{0, 2, 0, 10}, 0, 10, 0, 1},   // lower end inside
        {{0, 0, 0, 8}, 0, 10, 0, 1},    // upper end inside
        {{0, 3, 0, 7}, 0, 10, 0, 1},
        {{0, 10, 0, 20}, 0, 10, 0, 0},  // touches the top only
        {{0, -5, 0, 0}, 0, 10, 0, 0},   // touches the bottom only
    };
    for (auto& c : cases) {
        EXPECT_EQ(over(&c.e.r, c.y0, c.y1), c.over) << name(&c.e.r) << " " << c.y0;
        EXPECT_EQ(intern(&c.e.r, c.y0, c.y1), c.intern) << name(&c.e.r) << " " << c.y0;
    }
}

TEST(Cmpvr, PointAgainstEdge) {
    struct {
        float x, y;
        edge e;
        int left;
        const char* why;
    } cases[] = {
        {10, 5, {10, 0, 10, 20}, 1, "on a vertical edge"},
        {9, 5, {10, 0, 10, 20}, 1, "left of a vertical edge"},
        {11, 5, {10, 0, 10, 20}, 0, "right of a vertical edge"},
        {25, 15, {10, 0, 30, 20}, 1, "on a sloping edge"},
        {20, 5, {10, 0, 30, 20}, 0, "right of it"},
        {14, 5, {10, 0, 30, 20}, 1, "left of it"},
        {5, 50, {0, 0, 10, 10}, 1, "the line, not the segment, counts"},
        {7, 5, {10, 0, 0, 10}, 0, "a falling edge"},
        // The slope rounded to single precision decides these: in double throughout the
        // first would be right and the second left of the line they lie on.
        {1734, 2240, {3014, 2207, 454, 2273}, 1, "on the line, single-precision slope"},
        {355, 8067, {3837, 8061, 355, 8067}, 0, "the edge's own upper end"},
        // And the abscissa must be computed in double: in single precision throughout
        // this point on the line would be right of it.
        {5171, 6454, {3512, 6283, 9595, 6910}, 1, "on the line, double abscissa"},
    };
    for (auto& c : cases) {
        list_vershina v{c.x, c.y, nullptr};
        EXPECT_EQ(cmpvr(&v, &c.e.r), c.left) << c.why;
    }
}

TEST(Lefter, RowsInOrder) {
    struct {
        edge r1, r2;
        int left;
        const char* why;
    } cases[] = {
        {{5, 5, 6, 15}, {10, 0, 10, 20}, 1, "row 1: lower end inside, left"},
        {{15, 5, 16, 15}, {10, 0, 10, 20}, 0, "row 1: lower end inside, right"},
        {{5, 0, 6, 20}, {10, 10, 10, 30}, 1, "row 2: upper end inside"},
        {{10, 0, 10, 20}, {5, 5, 6, 15}, 0, "row 3: the other's lower end inside"},
        {{10, 10, 10, 30}, {5, 10, 6, 20}, 0, "row 4: the other's upper end inside"},
        {{10, 10, 10, 30}, {15, 10, 16, 20}, 1, "row 4, the other on the right"},
        {{0, 0, 9, 10}, {3, 0, 1, 10}, 1, "row 5: equal ranges, lower ends decide"},
        {{10, 0, 30, 20}, {10, 0, 10, 20}, 0, "row 6: same lower end, upper ends decide"},
        {{10, 0, 10, 20}, {10, 0, 30, 20}, 1, "row 6 the other way"},
        {{10, 5, 10, 15}, {10, 0, 10, 20}, 1, "row 1: an end on the other's line counts left"},
        {{10, 0, 10, 20}, {10, 5, 10, 15}, 0, "row 3: the same pair the other way"},
    };
    for (auto& c : cases) EXPECT_EQ(lefter(&c.r1.r, &c.r2.r), c.left) << c.why;
}

TEST(Appreb, KeepsTheChainLeftToRight) {
    edge e1(10, 0, 10, 20), e2(10, 0, 30, 20), e3(30, 0, 30, 20), e4(0, 5, 0, 8);
    int base = alloc_count();
    list_adr_rebro* chain = nullptr;
    for (edge* e : {&e2, &e3, &e1, &e4}) appreb(&e->r, &chain);
    std::vector<const list_rebro*> order;
    for (const list_adr_rebro* c = chain; c; c = c->next) order.push_back(c->r);
    EXPECT_EQ(order, (std::vector<const list_rebro*>{&e4.r, &e1.r, &e2.r, &e3.r}));
    clearlist(chain);
    EXPECT_EQ(alloc_count(), base);
}

TEST(Median, SplitValueTable) {
    // Values 10, 20, ..., n*10 strictly inside 0..100, given in a shuffled order with
    // repeats and values outside or on the bounds, which do not count.
    const float expect[] = {0, 10, 20, 30, 30, 40, 40, 50, 50};
    std::mt19937 g(3);
    for (int n = 0; n <= 8; ++n) {
        std::vector<float> vals;
        for (int k = 1; k <= n; ++k) vals.insert(vals.end(), {10.0f * float(k), 10.0f * float(k)});
        vals.insert(vals.end(), {0, 100, -5, 120});
        std::shuffle(vals.begin(), vals.end(), g);
        initmed(0, 100);
        for (float v : vals) appmed(v);
        EXPECT_EQ(getmed(), expect[n]) << n << " values";
    }
    // infomed adds both end heights.
    edge e(0, 30, 0, 70);
    initmed(0, 100);
    infomed(&e.r);
    EXPECT_EQ(getmed(), 70);
}

TEST_F(Tree, BalanceTakesTheEdgeNodeNearestTheMiddle) {
    list_knots m1{1, nullptr, nullptr, nullptr}, m2{2, nullptr, nullptr, nullptr},
        m3{3, nullptr, nullptr, nullptr};
    edge a(0, 0, 0, 10), b(5, 0, 5, 10);
    list_knots e1{0, &a.r, nullptr, nullptr}, e2{0, &b.r, nullptr, nullptr};
    list_knots* five[] = {&m1, &e1, &m2, &e2, &m3};
    // (5 - 1) / 2 = 2 is a median node: the next one, e2, becomes the root.
    EXPECT_EQ(show(balance(five, 5)),
              "(5,0)-(5,10) [(0,0)-(0,10) [median 1 [none; none]; median 2 [none; none]]; "
              "median 3 [none; none]]");
    EXPECT_EQ(balfaults(), 0);
    list_knots* one[] = {&m1};
    EXPECT_EQ(balance(one, 1), &m1);
    EXPECT_EQ(balance(one, 0), nullptr);
    // Two median nodes side by side, which the construction never makes: counted.
    list_knots* bad[] = {&e1, &m2, &m3};
    balance(bad, 3);
    EXPECT_EQ(balfaults(), 1);
}

TEST_F(Tree, DefaultData) {
    add(10, 20, 30, 20);
    add(10, 0, 10, 20);
    add(30, 0, 30, 20);
    add(10, 0, 30, 20);
    root_tree = maketree();
    EXPECT_EQ(show(root_tree),
              "(10,0)-(30,20) [(10,0)-(10,20) [none; none]; (30,0)-(30,20) [none; none]]");
    EXPECT_EQ(balfaults(), 0);
}

TEST_F(Tree, Trees) {
    struct {
        const char* name;
        std::vector<std::vector<float>> in;
        std::string tree;
    } cases[] = {
        {"inner edges right of the only crossing edge",
         {{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}},
         "(0,0)-(0,10) [none; median 8 [median 3 [median 2 [none; (5,2)-(6,8) [none; none]]; "
         "(5,2)-(6,8) [none; (6,3)-(7,9) [none; none]]]; "
         "median 9 [(6,3)-(7,9) [none; none]; none]]]"},
        {"a group with one end height inside the slab is split there",
         {{0, 0, 0, 10}, {5, 0, 5, 4}},
         "(0,0)-(0,10) [none; median 4 [(5,0)-(5,4) [none; none]; none]]"},
        {"inner edges left of a crossing edge make a median node before it",
         {{10, 0, 10, 10}, {2, 1, 3, 6}},
         "(10,0)-(10,10) [median 6 [median 1 [none; (2,1)-(3,6) [none; none]]; none]; none]"},
        {"no edges", {}, "none"},
        {"only horizontal edges", {{0, 1, 5, 1}}, "none"},
    };
    for (auto& c : cases) {
        parkdata();
        int base = alloc_count();
        for (auto& e : c.in) add(e[0], e[1], e[2], e[3]);
        int model = alloc_count();
        root_tree = maketree();
        EXPECT_EQ(show(root_tree), c.tree) << c.name;
        EXPECT_EQ(balfaults(), 0) << c.name;
        deltree(root_tree);
        root_tree = nullptr;
        EXPECT_EQ(alloc_count(), model) << c.name;   // working chains and arrays released
        parkdata();
        EXPECT_EQ(alloc_count(), base) << c.name;
    }
}

TEST_F(Tree, SlabWithoutEdges) {
    edge e(0, 20, 0, 30);
    list_adr_rebro cell{&e.r, nullptr};
    EXPECT_EQ(trapezium(0, 10, nullptr), nullptr);
    EXPECT_EQ(trapezium(0, 10, &cell), nullptr);
}

// The order of a long edge and one that shares part of its height, where the end that
// decides lies a few hundredths of a unit from the long edge's line, left or right: each
// of the four rows of the order (the other's lower end inside, the upper end inside, this
// one's lower end inside the other, the upper end inside with equal lower ends) on both
// sides, and each pair both ways round. The long edge runs from (3,7) to (9001,9973);
// (3609,4001) lies 0.046 left of its line, (3610,4002) 0.026 right of it.
TEST(Lefter, EndsAFewHundredthsFromALongEdge) {
    const edge L{3, 7, 9001, 9973};
    struct {
        edge e;
        int e_left;   // e is left of L
        const char* why;
    } cases[] = {
        {{-2, 2, 3609, 4001}, 1, "from below L's lower end, ending just left of it"},
        {{3, 2, 3610, 4002}, 0, "from below L's lower end, ending just right of it"},
        {{3609, 4001, 3620, 4100}, 1, "inside L's height, its lower end just left"},
        {{3610, 4002, 3750, 4100}, 0, "inside L's height, its lower end just right"},
        {{0, 7, 3609, 4001}, 1, "from L's lower height, ending just left"},
        {{10, 7, 3610, 4002}, 0, "from L's lower height, ending just right"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(lefter(&c.e.r, &L.r), c.e_left) << c.why;
        EXPECT_EQ(lefter(&L.r, &c.e.r), 1 - c.e_left) << c.why << ", the other way round";
    }
}
