// The tree built through the edges' ranks against the tree of trapezium, node for node, on
// thousands of random inputs: plain, crowded onto a small grid (crossings, overlaps, ends on
// edges, shared ends, vertical edges), near-degenerate at the edge of single precision, and
// beyond the whole numbers the ranks accept. Also the ranking itself against lefter pair by
// pair, and the detector against a plain pairwise planarity check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "memory/alloc.h"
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

std::string at(const list_rebro* r) {
    if (!r) return "none";
    return "(" + std::to_string(r->a->x) + "," + std::to_string(r->a->y) + ")-(" +
           std::to_string(r->b->x) + "," + std::to_string(r->b->y) + ")";
}

// The first difference of two trees, or "" when they are the same node for node (the same
// edges by address, the same split values bit for bit).
std::string diff(const list_knots* a, const list_knots* b, const std::string& path) {
    if (!a || !b) return (a || b) ? path + ": one subtree is empty" : "";
    if (a->reb != b->reb) return path + ": edge " + at(a->reb) + " against " + at(b->reb);
    if (std::memcmp(&a->y, &b->y, sizeof(float)) != 0)
        return path + ": split " + std::to_string(a->y) + " against " + std::to_string(b->y);
    std::string l = diff(a->left, b->left, path + "L");
    return l.empty() ? diff(a->right, b->right, path + "R") : l;
}

// Builds both trees of the loaded graph and compares them; says whether the ranks served.
bool same_tree(const std::string& what) {
    std::vector<int> rank;
    bool ranked = listreb && edgeranks(&rank);
    list_knots* fast = maketree();
    int fastfaults = balfaults();
    list_knots* slow = maketree_literal();
    int slowfaults = balfaults();
    EXPECT_EQ(diff(fast, slow, "root"), "") << what;
    EXPECT_EQ(fastfaults, slowfaults) << what;
    deltree(fast);
    deltree(slow);
    return ranked;
}

// The stored edges (horizontal ones dropped, repeated ones merged) meet at most in ends.
bool planar() {
    std::vector<seg> es;
    for (const list_rebro* r = listreb; r; r = r->next)
        es.push_back({int(r->a->x), int(r->a->y), int(r->b->x), int(r->b->y)});
    for (std::size_t i = 0; i < es.size(); ++i)
        for (std::size_t j = i + 1; j < es.size(); ++j)
            if (!planar_pair(es[i], es[j])) return false;
    return true;
}

int nodes(const list_knots* k) { return k ? 1 + nodes(k->left) + nodes(k->right) : 0; }

std::vector<seg> grid(std::mt19937& g, int n, int side) {
    std::uniform_int_distribution<int> c(0, side);
    std::vector<seg> es;
    for (int k = 0; k < n; ++k) es.push_back({c(g), c(g), c(g), c(g)});
    return es;
}
}  // namespace

class TreeFast : public ::testing::Test {
protected:
    void SetUp() override { parkdata(); }
    void TearDown() override { parkdata(); }
};

TEST_F(TreeFast, SameTreeAsTrapeziumOnRandomAndDegenerateInput) {
    std::mt19937 g(77);
    struct kind {
        const char* name;
        int sets;
        int min_ranked;   // of the sets, at least this many must take the ranks
    };
    const kind kinds[] = {
        {"triangulation", 600, 600},
        {"short segments", 600, 600},
        {"crowded grid", 1600, 1},
        {"grid, few edges", 800, 100},
        {"planar grid subsets", 600, 600},
        {"near-collinear long edges", 400, 0},
        {"large coordinates", 100, 0},
    };
    int total = 0;
    for (const kind& k : kinds) {
        int ranked = 0;
        for (int s = 0; s < k.sets; ++s) {
            std::vector<seg> es;
            std::string name = std::string(k.name) + " #" + std::to_string(s);
            if (k.name[0] == 't') {
                es = triangulation(g, 4 + s % 60, s % 2 ? 10000 : 40, 999);
            } else if (k.name[0] == 's') {
                es = segments(g, 5 + s % 40, s % 3 ? 10000 : 30, s % 3 ? 3000 : 10);
            } else if (std::string(k.name) == "crowded grid") {
                es = grid(g, 3 + s % 14, 2 + s % 7);
            } else if (std::string(k.name) == "grid, few edges") {
                es = grid(g, 2 + s % 3, 4 + s % 5);
            } else if (k.name[0] == 'p') {
                // A triangulation of a tiny grid, cut down: shared ends everywhere, many
                // edges at one height, vertical and collinear neighbours.
                es = triangulation(g, 4 + s % 20, 6, 999);
                es.resize(es.size() - es.size() / 3);
            } else if (k.name[0] == 'n') {
                // Long edges and ends within a hair of them: the ranks must be refused
                // wherever single precision could misjudge a side.
                std::uniform_int_distribution<int> c(0, 9999), d(-2, 2);
                for (int e = 0; e < 4 + s % 6; ++e) {
                    seg base{c(g), c(g) % 200, c(g), 9800 + c(g) % 200};
                    es.push_back(base);
                    // A point on or next to the base edge's line, joined to a far point.
                    int y = 300 + c(g) % 9000;
                    long long num = static_cast<long long>(base.x1 - base.x0) * (y - base.y0);
                    int x = base.x0 + static_cast<int>(num / (base.y1 - base.y0)) + d(g);
                    es.push_back({x, y, c(g), c(g)});
                }
            } else {
                std::uniform_int_distribution<int> c(-60000, 60000);
                for (int e = 0; e < 3 + s % 10; ++e) es.push_back({c(g), c(g), c(g), c(g)});
            }
            load(es);
            bool r = same_tree(name);
            ranked += r;
            if (r && !planar()) ADD_FAILURE() << name << ": ranks taken for crossing input";
            if (::testing::Test::HasFailure()) return;
            ++total;
        }
        EXPECT_GE(ranked, k.min_ranked) << k.name;
    }
    EXPECT_GE(total, 4000);
}

TEST_F(TreeFast, RanksAgreeWithLefterOnEveryPairThatSharesAHeight) {
    std::mt19937 g(5);
    for (int s = 0; s < 300; ++s) {
        load(s % 2 ? triangulation(g, 5 + s % 50, s % 4 ? 10000 : 20, 999)
                   : segments(g, 5 + s % 30, 10000, 4000));
        std::vector<int> rank;
        ASSERT_TRUE(edgeranks(&rank)) << s;
        std::vector<const list_rebro*> es;
        for (const list_rebro* r = listreb; r; r = r->next) es.push_back(r);
        for (std::size_t i = 0; i < es.size(); ++i)
            for (std::size_t j = 0; j < es.size(); ++j) {
                if (i == j) continue;
                float lo = std::max(es[i]->a->y, es[j]->a->y), hi = std::min(es[i]->b->y, es[j]->b->y);
                if (!(lo < hi)) continue;
                ASSERT_EQ(lefter(es[i], es[j]), rank[i] < rank[j] ? 1 : 0)
                    << "set " << s << ": " << at(es[i]) << " and " << at(es[j]);
            }
    }
}

TEST_F(TreeFast, DetectorRefusesWhatTheRanksCannotOrder) {
    struct {
        const char* why;
        std::vector<seg> es;
        bool ranked;
    } cases[] = {
        {"two edges sharing an end", {{0, 0, 5, 10}, {0, 0, -5, 10}}, true},
        {"a proper crossing", {{0, 0, 10, 10}, {10, 0, 0, 10}}, false},
        {"an end on another edge", {{0, 0, 0, 10}, {0, 5, 7, 9}}, false},
        {"an end on another edge, from the left", {{10, 0, 0, 10}, {-3, 2, 5, 5}}, false},
        {"collinear, overlapping", {{0, 0, 0, 10}, {0, 5, 0, 15}}, false},
        {"collinear, one end shared, running on together", {{0, 0, 4, 4}, {0, 0, 8, 8}}, false},
        {"collinear, one end shared, in a line", {{0, 0, 4, 4}, {4, 4, 8, 8}}, true},
        {"crossing far above the lowest heights", {{0, 0, 1, 100}, {5, 0, -4, 100}, {20, 0, 20, 1}}, false},
        {"an end a hair from a long edge, on the side cmpvr gives", {{0, 0, 9998, 9999}, {30, 30, 9999, 50}}, true},
        // (5557,2256) lies right of the first edge's line, cmpvr says on or left of it: lefter
        // takes the side exactly, so the ranks still order them.
        {"an end whose side cmpvr misjudges", {{6303, 1163, 3276, 5598}, {5557, 2256, 9999, 2300}}, true},
        {"the same end seen from the other edge's side", {{6303, 1163, 3276, 5598}, {5557, 2256, 5600, 9000}}, true},
        {"coordinates past 32767", {{0, 0, 40000, 10}}, false},
        {"negative coordinates", {{-500, -20, -30, 700}, {-600, -20, -600, 0}}, true},
    };
    for (auto& c : cases) {
        load(c.es);
        std::vector<int> rank;
        EXPECT_EQ(edgeranks(&rank), c.ranked) << c.why;
        same_tree(c.why);
    }
}

namespace {
void splits(const list_knots* k, std::vector<float>* ys) {
    if (!k) return;
    if (!k->reb) ys->push_back(k->y);
    splits(k->left, ys);
    splits(k->right, ys);
}
}  // namespace

// The fast descent, from its grid's cells node by node over the descent array, against the
// reference: points anywhere, on whole numbers, at split heights and on the extent's bounds,
// a few units of the last place beside an edge's line and beside whole-numbered points
// (where the grid's cells meet), and the lattice points on edges' lines and the whole
// numbers next to them, where only the exact side can decide.
TEST_F(TreeFast, FastDescentAnswersAsTheReference) {
    std::mt19937 g(9);
    long points = 0, online = 0;
    for (int s = 0; s < 200; ++s) {
        load(s % 2 ? triangulation(g, 5 + s % 80, s % 3 ? 10000 : 50, 999)
                   : gridmesh(g, 3 + s % 9, 3 + s % 7, s % 3 ? 10000 : 60, 999));
        root_tree = maketree();
        ASSERT_TRUE(root_tree);
        ASSERT_TRUE(fromranks(root_tree)) << "set " << s << ": no descent array";
        std::vector<const list_rebro*> es;
        for (const list_rebro* e = listreb; e; e = e->next) es.push_back(e);
        std::vector<float> ys{bymin, bymax};
        splits(root_tree, &ys);
        std::uniform_real_distribution<float> c(-50.0f, 10050.0f);
        std::uniform_int_distribution<int> ci(0, 9999);
        std::vector<std::pair<float, float>> pts;
        for (int k = 0; k < 300; ++k) {
            pts.push_back({c(g), c(g)});
            pts.push_back({float(ci(g)), float(ci(g))});
            pts.push_back({c(g), ys[g() % ys.size()]});
            const list_rebro* e = es[g() % es.size()];
            std::uniform_real_distribution<float> h(e->a->y, e->b->y);
            float y = k % 3 ? h(g) : std::round(h(g));
            float x = float(e->a->x + (double(y) - e->a->y) * (e->b->x - e->a->x) / (e->b->y - e->a->y));
            for (int d = -3; d <= 3; ++d) {
                float xd = x;
                for (int u = 0; u < std::abs(d); ++u) xd = std::nextafter(xd, d < 0 ? -1e30f : 1e30f);
                pts.push_back({xd, y});
            }
        }
        // Beside the corners of cells: whole-numbered points (vertices among them) moved by a
        // unit of the last place or two either way on each axis.
        for (int k = 0; k < 40; ++k) {
            const list_rebro* e = es[g() % es.size()];
            float px = k % 2 ? e->a->x : float(ci(g)), py = k % 2 ? e->a->y : float(ci(g));
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    float qx = px, qy = py;
                    for (int u = 0; u < std::abs(dx); ++u) qx = std::nextafter(qx, dx < 0 ? -1e30f : 1e30f);
                    for (int u = 0; u < std::abs(dy); ++u) qy = std::nextafter(qy, dy < 0 ? -1e30f : 1e30f);
                    pts.push_back({qx, qy});
                }
        }
        for (const list_rebro* r : es) {
            int ax = int(r->a->x), ay = int(r->a->y), dx = int(r->b->x) - ax, dy = int(r->b->y) - ay;
            int n = std::gcd(std::abs(dx), dy);
            for (int t = 0; t <= n; t += 1 + n / 8)
                for (int e = -1; e <= 1; ++e) {
                    pts.push_back({float(ax + t * (dx / n) + e), float(ay + t * (dy / n))});
                    online += e == 0;
                }
        }
        for (auto [x, y] : pts) {
            list_rebro *fl = nullptr, *fr = nullptr, *sl = nullptr, *sr = nullptr;
            fastsearch(root_tree, x, y, &fl, &fr);
            treesearch(root_tree, x, y, &sl, &sr);
            ASSERT_EQ(fl, sl) << "set " << s << " point (" << x << "," << y << "): left";
            ASSERT_EQ(fr, sr) << "set " << s << " point (" << x << "," << y << "): right";
            int l = -2, r = -2;
            ASSERT_TRUE(rankedfind(root_tree, x, y, &l, &r));
            ASSERT_EQ(l < 0 ? nullptr : rankededges(root_tree)[l], sl) << "set " << s << " point (" << x << "," << y << "), by ranks";
            ASSERT_EQ(r < 0 ? nullptr : rankededges(root_tree)[r], sr) << "set " << s << " point (" << x << "," << y << "), by ranks";
            ++points;
        }
        parkdata();
    }
    EXPECT_GT(points, 500000);
    EXPECT_GT(online, 20000);
}

TEST_F(TreeFast, LargeGraphsGiveBackTheirArraysAndKeepEveryNode) {
    // Past 4,096 edges the construction's working arrays are given back once the tree is
    // built; the tree keeps the count of its nodes, which its descent array is made from.
    // Two such graphs one after the other, then a small one on fresh arrays.
    std::mt19937 g(41);
    for (int n : {5000, 4500, 300}) {
        std::vector<seg> es;
        for (int pts = n / 3 + 6; static_cast<int>(es.size()) < n; pts += 40) es = triangulation(g, pts, 30000, n);
        load(es);
        root_tree = maketree();
        ASSERT_TRUE(fromranks(root_tree));
        std::uniform_int_distribution<int> c(0, 29999);
        for (int k = 0; k < 3000; ++k) {
            float x = float(c(g)), y = float(c(g));
            list_rebro *fl = nullptr, *fr = nullptr, *sl = nullptr, *sr = nullptr;
            fastsearch(root_tree, x, y, &fl, &fr);
            treesearch(root_tree, x, y, &sl, &sr);
            ASSERT_EQ(fl, sl) << n << " edges, point (" << x << "," << y << "): left";
            ASSERT_EQ(fr, sr) << n << " edges, point (" << x << "," << y << "): right";
        }
        parkdata();
    }
}

TEST_F(TreeFast, ThreadsBuildTheSameTree) {
    // A large graph's tree by one thread and by several (the lower halves of large slabs on
    // threads of their own, their nodes from pools that join the tree's): node for node the
    // same, every node given back with the tree.
    std::mt19937 g(43);
    for (int n : {9000, 30000}) {   // the descent array of the larger one is made by threads too
        std::vector<seg> es = n < 10000 ? triangulation(g, n / 2, 30000, n) : gridmesh(g, 110, 110, 30000, n);
        ASSERT_GE(static_cast<int>(es.size()), n - n / 10);
        std::vector<float> mm;
        for (const seg& s : es) mm.insert(mm.end(), {float(s.x0), float(s.y0), float(s.x1), float(s.y1)});
        initrebs(mm.data(), static_cast<int>(es.size()));
        const int base = alloc_count();
        treethreads(1);
        list_knots* one = maketree();
        ASSERT_TRUE(fromranks(one));
        int edges = 0;
        const qnode* oneflat = descent(one, &edges);
        ASSERT_TRUE(oneflat);
        const int oneblocks = alloc_count() - base;
        for (int t : {2, 3, 8, 64}) {
            treethreads(t);
            list_knots* many = maketree();
            EXPECT_EQ(balfaults(), 0);
            EXPECT_EQ(diff(one, many, "root"), "") << n << " edges, " << t << " threads";
            const qnode* flat = descent(many, &edges);
            ASSERT_TRUE(flat);
            for (int k = 0, count = nodes(one); k < count; ++k) {
                const qnode &a = oneflat[k], &b = flat[k];
                ASSERT_TRUE(std::memcmp(&a.y, &b.y, sizeof a.y) == 0 && a.ax == b.ax && a.ay == b.ay && a.dx == b.dx &&
                            a.dy == b.dy && a.right == b.right && a.rank == b.rank && a.kind == b.kind &&
                            a.left == b.left && a.reb == b.reb)
                    << n << " edges, " << t << " threads: node " << k << " of the descent array";
            }
            EXPECT_GE(treeblocks(many), 1);
            EXPECT_EQ(alloc_count() - base, oneblocks + treeblocks(many));
            list_rebro *fl = nullptr, *fr = nullptr, *sl = nullptr, *sr = nullptr;
            std::uniform_int_distribution<int> c(0, 29999);
            for (int k = 0; k < 2000; ++k) {
                float x = float(c(g)), y = float(c(g)) + 0.5f;
                fastsearch(many, x, y, &fl, &fr);
                treesearch(one, x, y, &sl, &sr);
                ASSERT_EQ(fl, sl) << n << " edges, " << t << " threads, (" << x << "," << y << ")";
                ASSERT_EQ(fr, sr) << n << " edges, " << t << " threads, (" << x << "," << y << ")";
            }
            deltree(many);
            EXPECT_EQ(alloc_count() - base, oneblocks) << t << " threads";
        }
        treethreads(1);
        deltree(one);
        EXPECT_EQ(alloc_count(), base);
        parkdata();
    }
}

// A tree built by the rules beside one built from ranks, the two queried in turn in either
// order: each descent follows the tree it is given, and the rules' tree never passes for
// one built from ranks. So that a tree answered with the other's tables shows, the rules'
// tree has its root's two halves swapped once built: it then answers many points
// differently from the ranked one (the comparisons of the two trees elsewhere would
// otherwise compare a tree with itself and find nothing).
TEST_F(TreeFast, EachTreeIsSearchedThroughItsOwnNodes) {
    std::mt19937 g(13);
    load(triangulation(g, 40, 1000, 999));
    std::vector<std::pair<float, float>> pts;
    for (int y = -10; y <= 1010; y += 17)
        for (int x = -10; x <= 1010; x += 17) pts.push_back({float(x), float(y)});
    struct {
        const char* why;
        std::vector<bool> order;   // true: the ranked tree
    } cases[] = {
        {"the ranked tree queried first", {true, false}},
        {"the rules' tree queried first, then again after the ranked one", {false, true, false}},
        {"each queried twice in turn", {true, false, true, false}},
    };
    for (auto& c : cases) {
        list_knots* ranked = maketree();
        list_knots* rules = maketree_literal();
        ASSERT_TRUE(ranked && rules && ranked != rules) << c.why;
        std::swap(rules->left, rules->right);
        int differ = 0;
        for (bool r : c.order) {
            list_knots* t = r ? ranked : rules;
            const std::string which = std::string(c.why) + (r ? ": the ranked tree" : ": the rules' tree");
            ASSERT_EQ(fromranks(t), r) << which;
            ASSERT_EQ(rankededges(t) != nullptr, r) << which;
            for (auto [x, y] : pts) {
                list_rebro *fl = nullptr, *fr = nullptr, *sl = nullptr, *sr = nullptr;
                fastsearch(t, x, y, &fl, &fr);
                treesearch(t, x, y, &sl, &sr);
                ASSERT_EQ(fl, sl) << which << ", point (" << x << "," << y << "): left";
                ASSERT_EQ(fr, sr) << which << ", point (" << x << "," << y << "): right";
                int l = -2, rr = -2;
                ASSERT_EQ(rankedfind(t, x, y, &l, &rr), r) << which;
                if (r) {
                    ASSERT_EQ(l < 0 ? nullptr : rankededges(t)[l], sl) << which;
                    ASSERT_EQ(rr < 0 ? nullptr : rankededges(t)[rr], sr) << which;
                } else {
                    list_rebro *ol = nullptr, *orr = nullptr;
                    treesearch(ranked, x, y, &ol, &orr);
                    differ += ol != sl || orr != sr;
                }
            }
        }
        EXPECT_GT(differ, int(pts.size()) / 10) << c.why << ": the swapped tree answers as the ranked one";
        deltree(rules);
        deltree(ranked);
    }
}
