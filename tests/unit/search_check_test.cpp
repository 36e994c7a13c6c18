// An independent check of the search: on random non-crossing edge sets, the boundaries the
// tree finds for random points (by the reference and by the fast descent) equal those of a
// plain scan of the edges at the point's height (points at a vertex height or within 0.01
// of an edge along their row left out).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "task/math.h"
#include "tests/support/edgesets.h"

namespace {
struct answer {
    bool found = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // lower end first
    bool operator==(const answer&) const = default;
};

answer of(const list_rebro* r) {
    if (!r) return {};
    return {true, int(r->a->x), int(r->a->y), int(r->b->x), int(r->b->y)};
}

answer of(const seg& s) {
    return s.y0 < s.y1 ? answer{true, s.x0, s.y0, s.x1, s.y1} : answer{true, s.x1, s.y1, s.x0, s.y0};
}

std::string show(const answer& a) {
    if (!a.found) return "none";
    return "(" + std::to_string(a.x0) + "," + std::to_string(a.y0) + ")-(" + std::to_string(a.x1) +
           "," + std::to_string(a.y1) + ")";
}

// The nearest edges left and right of (px, py) among those crossing the height py; false
// when the point is too close to an edge to judge.
bool scan(const std::vector<seg>& es, double px, double py, answer* lt, answer* rt) {
    double best_l = -INFINITY, best_r = INFINITY;
    for (const seg& s : es) {
        double lo = std::min(s.y0, s.y1), hi = std::max(s.y0, s.y1);
        if (!(lo < py && py < hi)) continue;
        double x = s.x0 + (py - s.y0) * (s.x1 - s.x0) / double(s.y1 - s.y0);
        if (std::fabs(x - px) <= 0.01) return false;
        if (x < px && x > best_l) {
            best_l = x;
            *lt = of(s);
        }
        if (x > px && x < best_r) {
            best_r = x;
            *rt = of(s);
        }
    }
    return true;
}
}  // namespace

TEST(SearchCheck, TreeAgreesWithAScanOfTheEdges) {
    std::mt19937 g(1234);
    const int sets = 24, points = 500;
    int checked = 0, max_edges = 0;
    for (int set = 0; set < sets; ++set) {
        std::vector<seg> es;
        if (set % 3 != 2) {
            int n = 10 + (set * 37) % 340;
            es = triangulation(g, n, 10000, 999);
            if (set == 0 || set == 1) {   // the largest sets: as many edges as the form admits
                for (n = 340; static_cast<int>(es.size()) < 999; n += 10)
                    es = triangulation(g, n, 10000, 999);
            }
        } else {
            es = segments(g, 50 + set * 25, 10000, 300 + set * 40);
        }
        if (set < 4) {   // the generators do make non-crossing sets
            for (std::size_t i = 0; i < es.size(); ++i)
                for (std::size_t j = i + 1; j < es.size(); ++j)
                    ASSERT_TRUE(planar_pair(es[i], es[j])) << "set " << set;
        }
        max_edges = std::max(max_edges, static_cast<int>(es.size()));

        parkdata();
        for (const seg& s : es) {
            float mm[4] = {float(s.x0), float(s.y0), float(s.x1), float(s.y1)};
            initreb(mm);
        }
        root_tree = maketree();
        std::set<int> heights;
        for (const seg& s : es) heights.insert({s.y0, s.y1});

        std::uniform_real_distribution<float> c(-100.0f, 10100.0f);
        std::uniform_int_distribution<int> ci(0, 9999);
        int done = 0;
        for (int tries = 0; done < points && tries < 50 * points; ++tries) {
            // Half of the points with whole coordinates, as the dialog gives them.
            float px = tries % 2 ? c(g) : float(ci(g));
            float py = tries % 2 ? c(g) : float(ci(g));
            if (py == std::floor(py) && heights.count(int(py))) continue;
            answer want_l, want_r;
            if (!scan(es, px, py, &want_l, &want_r)) continue;
            list_rebro* lt = nullptr;
            list_rebro* rt = nullptr;
            treesearch(root_tree, px, py, &lt, &rt);
            list_rebro* fl = nullptr;
            list_rebro* fr = nullptr;
            fastsearch(root_tree, px, py, &fl, &fr);
            ASSERT_EQ(fl, lt) << "set " << set << " point (" << px << "," << py << "): the fast descent, left";
            ASSERT_EQ(fr, rt) << "set " << set << " point (" << px << "," << py << "): the fast descent, right";
            ASSERT_EQ(of(lt), want_l) << "set " << set << " point (" << px << "," << py
                                      << "): left " << show(of(lt)) << ", scan " << show(want_l);
            ASSERT_EQ(of(rt), want_r) << "set " << set << " point (" << px << "," << py
                                      << "): right " << show(of(rt)) << ", scan " << show(want_r);
            ++done;
        }
        checked += done;
        parkdata();
    }
    EXPECT_EQ(max_edges, 999);
    EXPECT_GE(checked, 10000);
}
