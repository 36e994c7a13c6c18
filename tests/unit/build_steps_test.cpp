// The record of the tree's construction against the printout the calculation writes: the
// printout read back as a tree, and from it, node for node, what each step must say (its
// number, its edge or split value, its slab and that slab's crossing edges left to right,
// the cut it lies under) and the order the construction takes them in (a slab's nodes left
// to right, each median node before the two slabs it makes). On the built-in examples, a
// graph with a hole, and random graphs that the construction from ranks builds and that it
// leaves to trapezium; and both constructions give the same record, step for step.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "geometry/buildlog.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "platform/script.h"
#include "tests/support/edgesets.h"
#include "tests/support/printout.h"
#include "tests/support/calctext.h"

namespace {
// What the printout says each step must be.
struct want {
    int node;
    bool edge;
    int c[4];
    long y;
    long lo, hi;                 // the slab
    int cross;                   // its crossing edges, left to right: expect::cross[cross]
    int at;
    int cut;                     // the node number of the median node above the slab, 0: none
    bool upper;
    int depth;
};

std::string name(const int* c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + ")-(" + std::to_string(c[2]) + "," +
           std::to_string(c[3]) + ")";
}

std::string name(const list_rebro* r) {
    int c[4] = {int(r->a->x), int(r->a->y), int(r->b->x), int(r->b->y)};
    return name(c);
}

struct expect {
    std::vector<want> steps;   // in the construction's order
    std::vector<std::vector<std::string>> cross;

    // The nodes of one slab's tree, left to right: a subtree's edge nodes keep the slab, a
    // median node closes it.
    static void inorder(const printed* n, std::vector<const printed*>& out) {
        if (!n) return;
        if (n->edge) inorder(n->kid[0].get(), out);
        out.push_back(n);
        if (n->edge) inorder(n->kid[1].get(), out);
    }

    void walk(const printed* root, long lo, long hi, int cut, bool upper, int depth) {
        if (!root) return;
        std::vector<const printed*> nodes;
        inorder(root, nodes);
        cross.emplace_back();
        for (const printed* n : nodes)
            if (n->edge) cross.back().push_back(name(n->c));
        const int slab = static_cast<int>(cross.size()) - 1;
        int at = 0;
        for (const printed* n : nodes) {
            want w{n->number, n->edge, {n->c[0], n->c[1], n->c[2], n->c[3]}, n->y, lo, hi, slab, at, cut, upper, depth};
            steps.push_back(w);
            if (n->edge) {
                ++at;
            } else {
                walk(n->kid[0].get(), lo, n->y, n->number, false, depth + 1);
                walk(n->kid[1].get(), n->y, hi, n->number, true, depth + 1);
            }
        }
    }
};

// The printout of the calculation of `values` read back; the steps of both constructions
// held to it and to each other.
void check(const std::string& values, const std::string& what) {
    SCOPED_TRACE(what);
    plat_script({});   // the preprocessing's bell, with no terminal
    calculation calc(values);
    printout pr = readprintout(calc.text.first);
    ASSERT_EQ(pr.fault, "");

    expect e;
    e.walk(pr.root.get(), long(bymin), long(bymax), 0, false, 0);
    ASSERT_EQ(static_cast<int>(e.steps.size()), pr.nodes) << "every node of the printout in one slab";

    buildlog fast, literal;
    list_knots* a = maketree(&fast);
    list_knots* b = maketree_literal(&literal);
    deltree(a);
    deltree(b);
    ASSERT_EQ(fast.steps.size(), e.steps.size()) << "a step for every node";

    ASSERT_EQ(fast.slabs.size(), e.cross.size()) << "a record for every slab that has nodes";
    std::vector<int> slabof(fast.slabs.size(), -1);
    for (std::size_t i = 0; i < e.steps.size(); ++i) {
        const want& w = e.steps[i];
        const buildstep& s = fast.steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + ", node " + std::to_string(w.node));
        ASSERT_EQ(s.node, w.node) << "the construction's order, numbered as printed";
        ASSERT_EQ(s.edge != nullptr, w.edge);
        if (w.edge)
            EXPECT_EQ(name(s.edge), name(w.c));
        else
            EXPECT_EQ(long(s.y), w.y);
        EXPECT_EQ(s.at, w.at);
        const buildslab& sl = fast.slabs[static_cast<std::size_t>(s.slab)];
        EXPECT_EQ(long(sl.lo), w.lo);
        EXPECT_EQ(long(sl.hi), w.hi);
        // Each slab's crossing edges once; its other steps only name the same slab.
        int& seen = slabof[static_cast<std::size_t>(s.slab)];
        if (seen < 0) {
            seen = w.cross;
            std::vector<std::string> cross;
            for (int k = 0; k < sl.count; ++k) cross.push_back(name(fast.edges[static_cast<std::size_t>(sl.first + k)]));
            EXPECT_EQ(cross, e.cross[static_cast<std::size_t>(w.cross)]);
        }
        EXPECT_EQ(seen, w.cross) << "the nodes of one slab of the printout, made in one slab";
        EXPECT_EQ(sl.cut < 0 ? 0 : fast.steps[static_cast<std::size_t>(sl.cut)].node, w.cut);
        if (w.cut) {
            EXPECT_EQ(sl.upper, w.upper);
        }
        EXPECT_EQ(sl.depth, w.depth);
        if (!w.edge) {
            EXPECT_GT(s.group, 0) << "a median node cuts a group of edges";
        }
        if (testing::Test::HasFailure()) return;
    }

    // The literal construction: the same record, field for field.
    ASSERT_EQ(literal.steps.size(), fast.steps.size());
    ASSERT_EQ(literal.slabs.size(), fast.slabs.size());
    EXPECT_EQ(literal.edges, fast.edges);
    for (std::size_t i = 0; i < fast.steps.size(); ++i) {
        const buildstep &p = fast.steps[i], &q = literal.steps[i];
        EXPECT_TRUE(p.node == q.node && p.slab == q.slab && p.edge == q.edge && p.at == q.at &&
                    p.group == q.group && std::memcmp(&p.y, &q.y, sizeof p.y) == 0)
            << "step " << i;
    }
    for (std::size_t i = 0; i < fast.slabs.size(); ++i) {
        const buildslab &p = fast.slabs[i], &q = literal.slabs[i];
        EXPECT_TRUE(p.lo == q.lo && p.hi == q.hi && p.first == q.first && p.count == q.count &&
                    p.inner == q.inner && p.cut == q.cut && p.upper == q.upper && p.depth == q.depth)
            << "slab " << i;
    }
}

std::vector<seg> crowded(std::mt19937& g, int n, int side) {
    std::uniform_int_distribution<int> c(0, side);
    std::vector<seg> es;
    for (int k = 0; k < n; ++k) es.push_back({c(g), c(g), c(g), c(g)});
    return es;
}
}  // namespace

TEST(BuildSteps, NodeForNodeThePrintout) {
    std::mt19937 g(29);
    struct {
        std::vector<seg> es;
        const char* what;
    } cases[] = {
        {{{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}}, "the built-in example"},
        {{{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}}, "three edges, two of them inner"},
        {{{10, 10, 90, 5}, {90, 5, 95, 60}, {95, 60, 50, 95}, {50, 95, 5, 70}, {5, 70, 10, 10},
          {50, 30, 65, 50}, {65, 50, 50, 70}, {50, 70, 35, 50}, {35, 50, 50, 30}},
         "a pentagon with a diamond hole"},
        {{{5, 5, 5, 5}}, "one point, which the graph drops: no tree"},
        {{{0, 3, 9, 3}, {1, 0, 4, 8}}, "a horizontal edge and one other"},
        {triangulation(g, 40, 1000, 60), "60 edges of a triangulation"},
        {segments(g, 80, 2000, 300), "80 short edges apart"},
        {crowded(g, 40, 12), "40 edges crowded on a small grid (crossing: trapezium alone)"},
        {triangulation(g, 400, 10000, 999), "999 edges of a triangulation"},
    };
    for (auto& c : cases) check(valuestring(c.es), c.what);
}

TEST(BuildSteps, RandomGraphsOfBothKinds) {
    std::mt19937 g(2929);
    std::uniform_int_distribution<int> n(1, 120);
    for (int k = 0; k < 30; ++k) {
        int m = n(g);
        std::vector<seg> es = k % 3 == 0 ? crowded(g, m, 20) : k % 3 == 1 ? segments(g, m, 500, 80)
                                                                        : triangulation(g, m / 2 + 3, 3000, m);
        check(valuestring(es), "case " + std::to_string(k) + ", " + std::to_string(es.size()) + " edges");
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(BuildSteps, WithoutARecordNothingIsWritten) {
    // A record is written only while asked for: a build without one leaves the last alone.
    plat_script({});
    calculation calc(valuestring({{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}}));
    buildlog log;
    buildsteps(&log);
    ASSERT_EQ(log.steps.size(), 9u);
    EXPECT_TRUE(log.knots.empty()) << "no node of the released tree kept";
    std::size_t steps = log.steps.size();
    deltree(maketree());
    deltree(maketree_literal());
    EXPECT_EQ(log.steps.size(), steps);
    buildsteps(&log);
    EXPECT_EQ(log.steps.size(), steps) << "emptied before it is written again";
}
