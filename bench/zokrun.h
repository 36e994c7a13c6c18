// What both benchmarks share: the edge sets (generated, or read from a file), the timed
// preprocessing of zok as the calculation menu runs it, the query points, and the summary
// figures of a series of times.
#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "input/edgefile.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "tests/support/calctext.h"
#include "tests/support/edgesets.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"
#include "textmem/values.h"

namespace bench {
using clk = std::chrono::steady_clock;

inline double us_since(clk::time_point t0) {
    return std::chrono::duration<double, std::micro>(clk::now() - t0).count();
}

struct figures {
    double best, median, worst;
};

inline figures summary(std::vector<double> v) {
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// Long edges: a random selection of n edges of a sweep triangulation of random points.
inline std::vector<seg> longedges(std::mt19937& g, int n) {
    std::vector<seg> es;
    for (int pts = n / 3 + 6; static_cast<int>(es.size()) < n; pts += 10)
        es = triangulation(g, pts, 10000, n);
    return es;
}

// Short edges: a random selection of n edges of a triangulated jittered grid.
inline std::vector<seg> shortedges(std::mt19937& g, int n) {
    int side = static_cast<int>(std::ceil(std::sqrt(n / 3.0))) + 1;
    std::vector<seg> es;
    for (; static_cast<int>(es.size()) < n; ++side) es = gridmesh(g, side, side, 10000, n);
    return es;
}

// An edge file as the shell's import reads it (input/edgefile.h), with the computation's
// wider limits. False with the line and the reason in *why.
inline bool readfile(const char* name, std::vector<seg>* es, std::string* why) {
    edgeread r;
    if (!read_edges(name, std::size_t(1) << 30, wide_limits, &r)) {
        *why = r.fault.line ? std::to_string(r.fault.line) + ": " : std::string(" ");
        *why += edgewhy(r.fault, wide_limits, false);
        return false;
    }
    for (std::size_t k = 0; k + 3 < r.v.size(); k += 4)
        es->push_back(seg{r.v[k], r.v[k + 1], r.v[k + 2], r.v[k + 3]});
    return true;
}

struct prep {
    double total, read_graph, tree, print, release;
    int lines;
};

// One preprocessing on a fresh results text, timed as a whole; then the same work stage
// by stage. The model and the text are released after each.
inline prep run_once(const std::string& values) {
    std::string v = values;
    dsyms = v.data();
    calctext text;
    text.open();
    auto t0 = clk::now();
    prginst();
    double total = us_since(t0);
    text.close();
    prep p{total, 0, 0, 0, 0, text.rows};
    text.clear();
    parkdata();

    text.open();
    t0 = clk::now();
    std::vector<int> ev = valedges(dsyms);
    std::vector<float> poi(ev.begin(), ev.end());
    initrebs(poi.data(), static_cast<int>(poi.size() / 4));
    p.read_graph = us_since(t0);
    t0 = clk::now();
    root_tree = maketree();
    p.tree = us_since(t0);
    t0 = clk::now();
    treeans(root_tree);
    p.print = us_since(t0);
    text.close();
    t0 = clk::now();
    text.clear();
    parkdata();
    p.release = us_since(t0);
    return p;
}

// The model and tree of a value string for queries, with the results text of the
// calculation (release with done()).
struct model {
    std::string values;
    calctext text;
    explicit model(std::string v) : values(std::move(v)) {}
};

inline void build(model* m) {
    dsyms = m->values.data();
    m->text.preprocess();
}

inline void done(model* m) {
    m->text.clear();
    parkdata();
}

// Random query points over the square, none at a vertex's height (vertices have whole
// coordinates, the points' heights never are whole).
inline std::vector<float> points(std::mt19937& g, int n) {
    std::uniform_real_distribution<float> c(0.0f, 9999.0f);
    std::vector<float> p;
    while (static_cast<int>(p.size()) < 2 * n) {
        float x = c(g), y = c(g);
        if (y == std::floor(y)) continue;
        p.push_back(x);
        p.push_back(y);
    }
    return p;
}

// Nanoseconds per query over all the points, against the current tree.
inline double time_queries(const std::vector<float>& pts, long* found) {
    auto t0 = clk::now();
    long f = 0;
    for (std::size_t q = 0; q + 1 < pts.size(); q += 2) {
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        fastsearch(root_tree, pts[q], pts[q + 1], &lt, &rt);
        f += (lt != nullptr) + (rt != nullptr);
    }
    *found += f;
    return us_since(t0) * 1000.0 / static_cast<double>(pts.size() / 2);
}

inline int count_nodes(const list_knots* k, int* edges) {
    if (!k) return 0;
    if (k->reb) ++*edges;
    return 1 + count_nodes(k->left, edges) + count_nodes(k->right, edges);
}

inline int depth(const list_knots* k) {
    return k ? 1 + std::max(depth(k->left), depth(k->right)) : 0;
}

// The growth exponent between two sizes.
inline double exponent(double t0, double n0, double t1, double n1) {
    return std::log(t1 / t0) / std::log(n1 / n0);
}
}  // namespace bench
