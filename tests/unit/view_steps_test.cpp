// The descent of a point step by step: node for node the path of the search (the tree
// built from ranks checked against its own descent array too), each decision the side the
// point lies on, each region holding the point, and the search's answer at the end; and
// the words of the steps on the built-in example.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "geometry/order.h"
#include "picture/viewparts.h"
#include "tests/support/edgesets.h"
#include "tests/support/calctext.h"

namespace {
using viewpic::step;

// Leaves its result in the global root_tree, which check reads. parkdata comes before the first
// initreb so that edges of an earlier set don't mix with the new ones.
void build(const std::vector<seg>& es, bool literal) {
    parkdata();
    for (const seg& s : es) {
        float mm[4] = {float(s.x0), float(s.y0), float(s.x1), float(s.y1)};
        initreb(mm);
    }
    root_tree = literal ? maketree_literal() : maketree();
}

// Whole points, points anywhere, vertices, the middles of edges, points at vertex heights.
std::vector<std::pair<float, float>> probes(std::mt19937& g, const std::vector<seg>& es) {
    // Gives at most 480 points: 300 random ones and three for each of the first 60 edges. The
    // random range runs a little past 0 to 1000, so some points can miss the tree's height band
    // and exercise the empty descent.
    std::vector<std::pair<float, float>> p;
    std::uniform_int_distribution<int> ci(-5, 1005);
    std::uniform_real_distribution<float> cf(-5, 1005);
    for (int k = 0; k < 150; ++k) p.push_back({float(ci(g)), float(ci(g))});
    for (int k = 0; k < 150; ++k) p.push_back({cf(g), cf(g)});
    for (std::size_t k = 0; k < es.size() && k < 60; ++k) {
        const seg& s = es[k];
        p.push_back({float(s.x0), float(s.y0)});
        // Dividing as float keeps halves: ends at 10 and 15 give 12.5.
        p.push_back({float(s.x0 + s.x1) / 2.0f, float(s.y0 + s.y1) / 2.0f});
        p.push_back({float(ci(g)), float(s.y1)});
    }
    return p;
}

// Walks the tree alongside the reported steps. A failed ASSERT returns from this function only,
// dropping the set's remaining points while the calling test goes on to its next set.
void check(const std::vector<seg>& es, bool literal, std::mt19937& g) {
    build(es, literal);
    int edges = 0;
    // Only the tree from maketree is compared with the array; for the literal tree flat stays null
    // and that part is skipped.
    const qnode* flat = literal ? nullptr : ::descent(root_tree, &edges);
    for (auto [x, y] : probes(g, es)) {
        const list_rebro* lt = nullptr;
        const list_rebro* rt = nullptr;
        std::vector<step> steps = viewpic::descent(root_tree, x, y, &lt, &rt);
        list_rebro* wl = nullptr;
        list_rebro* wr = nullptr;
        treesearch(root_tree, x, y, &wl, &wr);
        // Pointers are compared, so the answer must be the very same edge record, not one with
        // equal coordinates.
        ASSERT_EQ(lt, wl) << x << "," << y;
        ASSERT_EQ(rt, wr) << x << "," << y;
        // Both limits belong to the band: a point exactly at bymin or bymax must still produce
        // steps.
        bool band = root_tree && bymin <= y && y <= bymax;
        ASSERT_EQ(steps.empty(), !band) << x << "," << y;
        const list_knots* k = root_tree;
        int i = 0;   // the same node in the descent array
        for (const step& s : steps) {
            ASSERT_EQ(s.node, k) << "the path leaves the tree at " << x << "," << y;
            const pic::region& a = s.region;
            EXPECT_TRUE(a.lo <= y && y <= a.hi);
            if (k->reb) {
                double xe = pic::xat(k->reb, y);
                // Nearer than 1e-3 to the edge, rounding may decide the side, so neither answer is
                // held wrong.
                if (std::fabs(x - xe) > 1e-3) {
                    EXPECT_EQ(s.right, x > xe) << x << "," << y;
                }
            } else {
                // A point exactly at the median's height goes left: y = 10 at a node of height 10
                // gives right == false.
                EXPECT_EQ(s.right, y > k->y);
            }
            // A null a.l or a.r means the region has no edge on that side, and nothing is
            // compared.
            if (a.l && std::fabs(x - pic::xat(a.l, y)) > 1e-3) {
                EXPECT_GT(x, pic::xat(a.l, y));
            }
            if (a.r && std::fabs(x - pic::xat(a.r, y)) > 1e-3) {
                EXPECT_LT(x, pic::xat(a.r, y));
            }
            if (flat) {
                // Must precede the indexing: i is -1 once the array's path has ended.
                ASSERT_GE(i, 0);
                const qnode& q = flat[i];
                ASSERT_EQ(q.kind != 0, k->reb != nullptr);
                if (k->reb) ASSERT_EQ(q.reb, k->reb);
                else ASSERT_EQ(q.y, k->y);
                // A left child lies directly after its parent, with q.left only telling whether
                // there is one, while q.right is itself an index. From node 4 a left step leads to
                // 5, or to -1 without a left child.
                i = s.right ? q.right : q.left ? i + 1 : -1;
            }
            k = s.right ? k->right : k->left;
        }
        // With no steps k still stands at the root, so the leaf check applies only to a real walk.
        if (!steps.empty()) {
            EXPECT_EQ(k, nullptr) << "the walk ends at a leaf";
        }
        if (flat && !steps.empty()) {
            EXPECT_EQ(i, -1);
        }
    }
}
}  // namespace

// One generator feeds both the sets and the probes, so adding a set or a draw changes every later
// random point.
TEST(ViewSteps, TheDescentIsTheSearchNodeByNode) {
    std::mt19937 g(21);
    std::vector<std::vector<seg>> sets = {
        {{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}},
        {{0, 0, 0, 10}, {5, 5, 5, 20}, {2, 12, 8, 18}, {9, 1, 1, 3}},
    };
    for (int k = 0; k < 5; ++k) sets.push_back(triangulation(g, 20 + 70 * k, 1000, 999));
    sets.push_back(segments(g, 300, 1000, 120));
    sets.push_back(gridmesh(g, 12, 12, 1000, 400));
    for (const auto& es : sets)
        for (bool literal : {false, true}) check(es, literal, g);
    parkdata();
}

TEST(ViewSteps, TheStepsSayWhatWasDecided) {
    calculation calc(example_values);
    struct probe {
        float x, y;
        std::vector<const char*> words;
        const char* answer;
    };
    // At y = 5 the edge (10,0)-(30,20) passes x = 15, so 20 is right of it and 5 left. At y = 10
    // the point x = 10 lies on the vertical edge, counts as left, and that edge becomes the right
    // answer. y = 25 is above the graph: no steps, no edges.
    const probe table[] = {
        {20, 5, {"Шаг 1 из 2: ребро (10,0)-(30,20), точка справа", "Шаг 2 из 2: ребро (30,0)-(30,20), точка слева"},
         "левая (10,0)-(30,20), правая (30,0)-(30,20)"},
        {5, 5, {"Шаг 1 из 2: ребро (10,0)-(30,20), точка слева", "Шаг 2 из 2: ребро (10,0)-(10,20), точка слева"},
         "левая отсутствует, правая (10,0)-(10,20)"},
        {10, 10,
         {"Шаг 1 из 2: ребро (10,0)-(30,20), точка слева",
          "Шаг 2 из 2: ребро (10,0)-(10,20), точка на ребре, считается слева"},
         "левая отсутствует, правая (10,0)-(10,20)"},
        {35, 25, {}, "левая отсутствует, правая отсутствует"},
    };
    for (const probe& p : table) {
        const list_rebro* lt = nullptr;
        const list_rebro* rt = nullptr;
        std::vector<step> steps = viewpic::descent(root_tree, p.x, p.y, &lt, &rt);
        // The sizes must agree before the loop, which indexes p.words by step number.
        ASSERT_EQ(steps.size(), p.words.size()) << p.x << "," << p.y;
        for (std::size_t k = 0; k < steps.size(); ++k)
            EXPECT_EQ(cp866::to_utf8(viewpic::steptext(steps[k], int(k) + 1, int(steps.size()), p.x, p.y)), p.words[k]);
        EXPECT_EQ(cp866::to_utf8(viewpic::answertext(lt, rt)), p.answer);
    }
}

// A median node's words: its step numbered among all the descent's steps, edge steps alike,
// its height, the point's side.
TEST(ViewSteps, AMedianNodeSaysItsHeight) {
    // Each value is a literal of its own because "\1" followed by a digit would be read as one
    // longer octal escape. The values are a count of 2, then the edges (0,0)-(0,40) and
    // (5,10)-(5,20).
    calculation calc("2\1" "0\1" "0\1" "0\1" "40\1" "5\1" "10\1" "5\1" "20\1");
    int medians = 0;
    // The heights fall below, above and between the inner vertex heights 10 and 20, and exactly on
    // each, so that equality with a median can occur.
    for (float y : {3.0f, 35.0f, 10.0f, 20.0f, 15.0f}) {
        const list_rebro* lt = nullptr;
        const list_rebro* rt = nullptr;
        std::vector<step> steps = viewpic::descent(root_tree, 2, y, &lt, &rt);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            // Edge steps are skipped but still counted by k, so the expected number stays the
            // position in the whole descent.
            if (steps[k].node->reb) continue;
            float h = steps[k].node->y;
            std::string want = "Шаг " + std::to_string(k + 1) + " из " + std::to_string(steps.size()) +
                               ": медиана y = " + viewpic::whole(h) + ", точка " +
                               (y < h ? "ниже" : y > h ? "выше" : "не выше");
            EXPECT_EQ(cp866::to_utf8(viewpic::steptext(steps[k], int(k) + 1, int(steps.size()), 2, y)), want);
            ++medians;
        }
    }
    // Without this the test would pass even if no median node were ever met.
    EXPECT_GT(medians, 0) << "the graph has median nodes on these paths";
}
