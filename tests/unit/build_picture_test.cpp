// The construction's steps as the view shows them, held to the tree they build: once every
// step is taken its cuts are the scene's cuts, cut for cut; a median node's group is the set
// of edges of the edge nodes under it in the tree and its cut spans the region the tree
// gives it; every slab's region holds its crossing edges; and the words of the steps on a
// small graph with median nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/buildlog.h"
#include "geometry/geometry.h"
#include "picture/buildpic.h"
#include "picture/scene.h"
#include "picture/tree.h"
#include "platform/cp866.h"
#include "platform/script.h"
#include "tests/support/calctext.h"
#include "tests/support/edgesets.h"

namespace {
using cutkey = std::tuple<double, double, double>;

std::vector<cutkey> keys(const std::vector<pic::cut>& c) {
    std::vector<cutkey> k;
    for (const pic::cut& x : c) k.push_back({x.y, x.x0, x.x1});
    std::sort(k.begin(), k.end());
    return k;
}

// The edges of the edge nodes in the subtree of node i.
std::set<const list_rebro*> edgesunder(const treepic::shape& s, int i) {
    std::set<const list_rebro*> e;
    std::vector<int> todo{i};
    while (!todo.empty()) {
        const treepic::node& n = s.nodes[static_cast<std::size_t>(todo.back())];
        todo.pop_back();
        if (n.k->reb) e.insert(n.k->reb);
        if (n.left >= 0) todo.push_back(n.left);
        if (n.right >= 0) todo.push_back(n.right);
    }
    return e;
}

void check(const std::vector<seg>& es, const std::string& what) {
    SCOPED_TRACE(what);
    std::string values = valuestring(es);
    calculation calc(values);
    pic::scene sc = pic::makescene(values.c_str());
    treepic::shape shape = treepic::makeshape(root_tree, values.c_str());
    buildlog log;
    buildsteps(&log);
    ASSERT_EQ(log.steps.size(), shape.nodes.size());
    std::vector<pic::region> reg = buildpic::regions(log);
    ASSERT_EQ(reg.size(), log.slabs.size());

    const int n = static_cast<int>(log.steps.size());
    EXPECT_EQ(keys(buildpic::cutsupto(log, reg, sc.f, n)), keys(sc.cuts)) << "all steps taken: the scene's cuts";
    EXPECT_TRUE(buildpic::cutsupto(log, reg, sc.f, 0).empty());

    for (int i = 0; i < n; ++i) {
        buildpic::stepview v = buildpic::stepof(log, reg, sc.f, i);
        const treepic::node& t = shape.nodes[static_cast<std::size_t>(v.node - 1)];
        SCOPED_TRACE("step " + std::to_string(i) + ", node " + std::to_string(v.node));
        ASSERT_EQ(v.median, t.k->reb == nullptr) << "the node the step names is of its kind";
        const double mid = (v.area.lo + v.area.hi) / 2;
        for (std::size_t k = 0; k < v.cross.size(); ++k) {
            double x = pic::xat(v.cross[k], mid);
            if (v.area.l) {
                EXPECT_GE(x, pic::xat(v.area.l, mid) - 1e-9) << "crossing edge " << k << " in its slab";
            }
            if (v.area.r) {
                EXPECT_LE(x, pic::xat(v.area.r, mid) + 1e-9) << "crossing edge " << k << " in its slab";
            }
            if (k > 0) {
                EXPECT_LE(pic::xat(v.cross[k - 1], mid), x + 1e-9) << "left to right";
            }
        }
        if (!v.median) {
            EXPECT_EQ(v.edge, t.k->reb);
            EXPECT_EQ(v.edge, v.cross[static_cast<std::size_t>(v.at)]);
            continue;
        }
        EXPECT_EQ(v.cut.y, t.k->y);
        EXPECT_DOUBLE_EQ(v.cut.x0, pic::side(sc.f, t.l, t.k->y, true)) << "the cut spans the node's region";
        EXPECT_DOUBLE_EQ(v.cut.x1, pic::side(sc.f, t.r, t.k->y, false));
        std::set<const list_rebro*> group(v.group.begin(), v.group.end());
        EXPECT_EQ(group.size(), v.group.size()) << "each edge of the group once";
        EXPECT_EQ(group, edgesunder(shape, v.node - 1)) << "the group: the edges of the nodes under it";
        EXPECT_EQ(static_cast<int>(v.group.size()), log.steps[static_cast<std::size_t>(i)].group);
    }
}
}  // namespace

TEST(BuildPicture, TheStepsBuildTheSceneAndTheTree) {
    plat_script({});
    std::mt19937 g(31);
    check({{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}}, "three edges, two of them inner");
    check({{10, 10, 90, 5}, {90, 5, 95, 60}, {95, 60, 50, 95}, {50, 95, 5, 70}, {5, 70, 10, 10},
           {50, 30, 65, 50}, {65, 50, 50, 70}, {50, 70, 35, 50}, {35, 50, 50, 30}},
          "a pentagon with a diamond hole");
    check(triangulation(g, 60, 1000, 120), "120 edges of a triangulation");
    check(segments(g, 150, 3000, 200), "150 short edges apart");
    check(gridmesh(g, 8, 8, 1000, 150), "a mesh");
}

TEST(BuildPicture, TheCaptionsNameEachNode) {
    plat_script({});
    calculation calc(valuestring({{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}}));
    pic::scene sc = pic::makescene(calc.values.c_str());
    buildlog log;
    buildsteps(&log);
    std::vector<pic::region> reg = buildpic::regions(log);
    std::vector<std::string> words;
    for (int i = 0; i < static_cast<int>(log.steps.size()); ++i)
        words.push_back(cp866::to_utf8(buildpic::caption(log, buildpic::stepof(log, reg, sc.f, i))));
    // The band: (0,0)-(0,10) crosses it, the two others end inside. Their heights 2, 3, 8,
    // 9 split it at 8; below, 2 and 3 (8 is the slab's top) at 3, and so on down.
    const std::vector<std::string> want = {
        "Узел 1: полоса y от 0 до 10, ребро 1 из 1 слева направо",
        "Узел 2: полоса y от 0 до 10, разрез y = 8, рёбер в полосе 3",
        "Узел 3: полоса y от 0 до 8, разрез y = 3, рёбер в полосе 2",
        "Узел 4: полоса y от 0 до 3, разрез y = 2, рёбер в полосе 1",
        "Узел 5: полоса y от 2 до 3, ребро 1 из 1 слева направо",
        "Узел 6: полоса y от 3 до 8, ребро 1 из 2 слева направо",
        "Узел 7: полоса y от 3 до 8, ребро 2 из 2 слева направо",
        "Узел 8: полоса y от 8 до 10, разрез y = 9, рёбер в полосе 1",
        "Узел 9: полоса y от 8 до 9, ребро 1 из 1 слева направо",
    };
    EXPECT_EQ(words, want);
}

// The comment window's line of a step is the printout's first line of its node, the lines
// of the printout counted without those with the star.
TEST(BuildPicture, EachStepsPrintoutLineIsItsNodesLine) {
    plat_script({});
    std::mt19937 g(37);
    for (const std::vector<seg>& es : {std::vector<seg>{{10, 10, 90, 5}, {90, 5, 95, 60}, {95, 60, 50, 95},
                                                       {50, 95, 5, 70}, {5, 70, 10, 10}, {50, 30, 65, 50},
                                                       {65, 50, 50, 70}, {50, 70, 35, 50}, {35, 50, 50, 30}},
                                       triangulation(g, 30, 10000, 60)}) {
        calculation calc(valuestring(es));
        std::vector<std::string> firsts;
        for (const std::string& l : calc.text.texts())
            if (l.rfind("  Ребро : ", 0) == 0 || l.rfind("  Медиана : ", 0) == 0)
                firsts.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
        buildlog log;
        buildsteps(&log);
        ASSERT_EQ(firsts.size(), log.steps.size());
        for (const buildstep& s : log.steps)
            EXPECT_EQ(" " + cp866::to_utf8(printline(s.edge, s.y)), firsts[static_cast<std::size_t>(s.node - 1)])
                << "node " << s.node;
    }
}
