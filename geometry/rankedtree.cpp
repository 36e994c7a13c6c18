// The search tree built from the edges' ranks, step for step as trapezium builds it, and
// the choice between the two constructions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "memory/alloc.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "geometry/treeparts.h"
#include "textmem/pool.h"

std::vector<treepool::pooled> treepool::pools;

using namespace treepool;

namespace {
pool* building = nullptr;
int built = 0;   // nodes made for the tree being built

list_knots* poolknot() {
    ++built;
    return &static_cast<rnode*>(palloc(building, sizeof(rnode)))->k;
}

// The construction from ranks: trapezium step for step, with two shortcuts that the ranks
// allow. A slab's crossing edges are sorted by rank, which is the order their sorted
// insertion gives; and an inner edge joins the group of the first crossing edge it lies
// left of, found by a binary search over the ranks instead of lefter against each crossing
// edge in turn. Edges go by their ranks here (red[rank] is the edge). The edges of a slab,
// its crossing edges and its groups are runs of one scratch stack, the slab's group bounds
// and nodes are collected on two others; each slab gives back what it took.
struct redge {
    float ay, by;
    int ia, ib;   // the places of ay and by among all end heights in ascending order
    list_rebro* r;
};
std::vector<int> ranks;
std::vector<redge> red;
struct span {   // an edge's height range, apart: the classification reads nothing else
    float ay, by;
};
std::vector<span> spans;
std::vector<int> work;
std::vector<std::size_t> bounds, atg;
std::vector<int> groupof;
std::vector<list_knots*> made;
std::vector<float> tall;        // every end height once, ascending
std::vector<unsigned> seen;     // per end height: the group that last took it
std::vector<int> picked;
unsigned stamp = 0;

// getmed over the end heights of the edges work[from..to) strictly inside ymin..ymax.
float split(float ymin, float ymax, std::size_t from, std::size_t to) {
    if (from == to) return ymin;
    if (to - from == 1) {   // the commonest group: one edge, its two ends in order
        const redge& e = red[work[from]];
        bool a = ymin < e.ay && e.ay < ymax, b = ymin < e.by && e.by < ymax;
        return b ? e.by : a ? e.ay : ymin;
    }
    // The distinct heights in ascending order, by insertion: groups are small.
    float h[64];
    int n = 0;
    auto add = [&](float y) {
        if (!(ymin < y && y < ymax)) return;
        int k = n;
        while (k > 0 && h[k - 1] > y) --k;
        if (k > 0 && h[k - 1] == y) return;
        for (int j = n; j > k; --j) h[j] = h[j - 1];
        h[k] = y;
        ++n;
    };
    if (to - from > 32) {
        // A large group: its distinct heights by their places, marked once each, and the
        // one wanted selected in linear time.
        if (++stamp == 0) {
            std::fill(seen.begin(), seen.end(), 0u);
            stamp = 1;
        }
        picked.clear();
        for (std::size_t k = from; k < to; ++k) {
            const redge& e = red[work[k]];
            if (ymin < e.ay && e.ay < ymax && seen[e.ia] != stamp) {
                seen[e.ia] = stamp;
                picked.push_back(e.ia);
            }
            if (ymin < e.by && e.by < ymax && seen[e.ib] != stamp) {
                seen[e.ib] = stamp;
                picked.push_back(e.ib);
            }
        }
        int d = static_cast<int>(picked.size());
        if (d == 0) return ymin;
        int m = (d + 1) / 2;
        int at = m < d ? m : m - 1;
        std::nth_element(picked.begin(), picked.begin() + at, picked.end());
        return tall[static_cast<std::size_t>(picked[static_cast<std::size_t>(at)])];
    }
    for (std::size_t k = from; k < to; ++k) {
        add(red[work[k]].ay);
        add(red[work[k]].by);
    }
    int m = (n + 1) / 2;
    if (m < n) return h[m];
    return m > 0 ? h[m - 1] : ymin;
}

list_knots* rankedslab(float ymin, float ymax, std::size_t from, std::size_t to);

list_knots* rankedmed(float ymin, float ymed, float ymax, std::size_t from, std::size_t to) {
    list_knots* k = poolknot();
    k->y = ymed;
    k->left = rankedslab(ymin, ymed, from, to);
    k->right = rankedslab(ymed, ymax, from, to);
    return k;
}

list_knots* rankedslab(float ymin, float ymax, std::size_t from, std::size_t to) {
    // The crossing edges, then the inner ones, each in the order of the slab's edges: one
    // pass that writes every edge to both lists and counts it where it belongs.
    const std::size_t base = work.size(), m = to - from;
    work.resize(base + 2 * m);
    int* cr = work.data() + base;
    int* in = cr + m;
    std::size_t nc = 0, ni = 0;
    for (std::size_t k = from; k < to; ++k) {
        int e = work[k];
        const span& r = spans[static_cast<std::size_t>(e)];
        bool over = (r.ay <= ymin) & (r.by >= ymax);
        bool inside = ((ymin < r.ay) & (r.ay < ymax)) | ((ymin < r.by) & (r.by < ymax));
        cr[nc] = e;
        nc += over;
        in[ni] = e;
        ni += inside;
    }
    std::memmove(cr + nc, in, ni * sizeof(int));
    const std::size_t cross = base + nc, inner = cross + ni;
    const int n = static_cast<int>(nc);
    if (nc <= 16) {   // mostly a handful
        for (std::size_t i = 1; i < nc; ++i) {
            int v = cr[i];
            std::size_t j = i;
            for (; j > 0 && cr[j - 1] > v; --j) cr[j] = cr[j - 1];
            cr[j] = v;
        }
    } else {
        std::sort(cr, cr + nc);
    }
    // Group g of the inner edges lies before the g-th crossing edge (n: after the last).
    // Without crossing edges the inner edges are the one group; else a counting sort,
    // stable, lays the groups out one after the other behind the inner edges.
    const std::size_t b0 = bounds.size();
    bounds.resize(b0 + static_cast<std::size_t>(n) + 2, 0);
    std::size_t* gb = &bounds[b0];
    if (n == 0) {
        work.resize(inner);
        gb[0] = cross;
        gb[1] = inner;
    } else {
        groupof.resize(ni);
        const int* c = work.data() + base;
        for (std::size_t k = 0; k < ni; ++k) {
            int e = work[cross + k], g = 0;
            if (n <= 16) {
                for (int j = 0; j < n; ++j) g += c[j] < e;
            } else {
                g = static_cast<int>(std::upper_bound(c, c + n, e) - c);
            }
            groupof[k] = g;
            ++gb[g + 1];
        }
        gb[0] = inner;
        for (int g = 0; g <= n; ++g) gb[g + 1] += gb[g];
        work.resize(inner + ni);
        atg.assign(gb, gb + n + 1);
        for (std::size_t k = 0; k < ni; ++k) work[atg[groupof[k]]++] = work[cross + k];
    }

    const std::size_t nodes = made.size();
    for (int g = 0; g <= n; ++g) {
        gb = &bounds[b0];   // the recursion may move the bounds
        std::size_t g0 = gb[g], g1 = gb[g + 1];
        float ymed = split(ymin, ymax, g0, g1);
        if (ymed != ymin) {
            list_knots* k = rankedmed(ymin, ymed, ymax, g0, g1);
            made.push_back(k);
        }
        if (g < n) {
            list_knots* k = poolknot();
            int rank = work[base + static_cast<std::size_t>(g)];
            k->reb = red[static_cast<std::size_t>(rank)].r;
            reinterpret_cast<rnode*>(k)->rank = rank;
            made.push_back(k);
        }
    }
    list_knots* root = balance(made.data() + nodes, static_cast<int>(made.size() - nodes));
    made.resize(nodes);
    bounds.resize(b0);
    work.resize(base);
    return root;
}

void release() {
    std::vector<redge>().swap(red);
    std::vector<span>().swap(spans);
    for (std::vector<int>* v : {&work, &groupof, &picked, &ranks}) std::vector<int>().swap(*v);
    std::vector<std::size_t>().swap(bounds);
    std::vector<std::size_t>().swap(atg);
    std::vector<list_knots*>().swap(made);
    std::vector<float>().swap(tall);
    std::vector<unsigned>().swap(seen);
}

list_knots* rankedtree() {
    int n = 0;
    for (list_rebro* r = listreb; r; r = r->next) ++n;
    red.assign(static_cast<std::size_t>(n), {});
    spans.assign(static_cast<std::size_t>(n), {});
    // Every end is a vertex, and the vertex list runs by height, largest first.
    tall.clear();
    for (const list_vershina* v = listver; v; v = v->next)
        if (tall.empty() || tall.back() != v->y) tall.push_back(v->y);
    std::reverse(tall.begin(), tall.end());
    seen.assign(tall.size(), 0u);
    stamp = 0;
    auto place = [](float y) {
        return static_cast<int>(std::lower_bound(tall.begin(), tall.end(), y) - tall.begin());
    };
    work.clear();
    int k = 0;
    int low = static_cast<int>(tall.size()) - 1;   // the lower ends come largest first
    for (list_rebro* r = listreb; r; r = r->next, ++k) {
        while (tall[static_cast<std::size_t>(low)] != r->a->y) --low;
        red[ranks[k]] = {r->a->y, r->b->y, low, place(r->b->y), r};
        spans[ranks[k]] = {r->a->y, r->b->y};
        work.push_back(ranks[k]);
    }
    pool p;
    building = &p;
    built = 0;
    list_knots* root = rankedslab(bymin, bymax, 0, work.size());
    building = nullptr;
    work.clear();
    // The working arrays of a large graph given back, which would stay behind unused; the
    // form's graphs keep theirs from one construction to the next.
    if (n > 4096) release();
    if (root)
        pools.push_back({root, p, n, built});
    else
        pfree(&p);
    return root;
}
}  // namespace

list_knots* maketree() {
    if (listreb && edgeranks(&ranks)) return rankedtree();
    return maketree_literal();
}
