// The search tree built from the edges' ranks, step for step as trapezium builds it, and
// the choice between the two constructions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "memory/alloc.h"
#include "geometry/buildlog.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "geometry/treeparts.h"
#include "textmem/pool.h"

std::vector<treepool::pooled> treepool::pools;

using namespace treepool;

namespace {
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
struct span {   // an edge's height range, apart: the classification reads nothing else
    float ay, by;
};

// The module's state: the tree being built and the working arrays, which the form's graphs
// keep from one construction to the next.
struct builder {
    pool* nodes = nullptr;          // where the tree being built takes its nodes
    int built = 0;                  // nodes made for it
    std::vector<int> ranks;         // per edge of the list, in list order
    std::vector<redge> red;         // per rank
    std::vector<span> spans;        // per rank
    std::vector<int> work;          // the stack of slab edges, crossing edges and groups
    std::vector<std::size_t> bounds;   // the stack of the slabs' group bounds
    std::vector<std::size_t> atg;      // where the counting sort writes each group next
    std::vector<int> groupof;       // the group of each inner edge of the slab at hand
    std::vector<list_knots*> made;  // the stack of the slabs' nodes
    std::vector<float> tall;        // every end height once, ascending
    std::vector<unsigned> seen;     // per end height: the group that last took it
    std::vector<int> picked;        // a large group's distinct heights, by their places
    unsigned stamp = 0;             // the group whose heights seen marks now
};
builder st;

list_knots* poolknot() {
    ++st.built;
    return &static_cast<rnode*>(palloc(st.nodes, sizeof(rnode)))->k;
}

// getmed over the end heights of the edges work[from..to) strictly inside ymin..ymax.
float split(float ymin, float ymax, std::size_t from, std::size_t to) {
    if (from == to) return ymin;
    if (to - from == 1) {   // the commonest group: one edge, its two ends in order
        const redge& e = st.red[static_cast<std::size_t>(st.work[from])];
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
        if (++st.stamp == 0) {
            std::fill(st.seen.begin(), st.seen.end(), 0u);
            st.stamp = 1;
        }
        st.picked.clear();
        for (std::size_t k = from; k < to; ++k) {
            const redge& e = st.red[static_cast<std::size_t>(st.work[k])];
            if (ymin < e.ay && e.ay < ymax && st.seen[static_cast<std::size_t>(e.ia)] != st.stamp) {
                st.seen[static_cast<std::size_t>(e.ia)] = st.stamp;
                st.picked.push_back(e.ia);
            }
            if (ymin < e.by && e.by < ymax && st.seen[static_cast<std::size_t>(e.ib)] != st.stamp) {
                st.seen[static_cast<std::size_t>(e.ib)] = st.stamp;
                st.picked.push_back(e.ib);
            }
        }
        int d = static_cast<int>(st.picked.size());
        if (d == 0) return ymin;
        int m = (d + 1) / 2;
        int at = m < d ? m : m - 1;
        std::nth_element(st.picked.begin(), st.picked.begin() + at, st.picked.end());
        return st.tall[static_cast<std::size_t>(st.picked[static_cast<std::size_t>(at)])];
    }
    for (std::size_t k = from; k < to; ++k) {
        add(st.red[static_cast<std::size_t>(st.work[k])].ay);
        add(st.red[static_cast<std::size_t>(st.work[k])].by);
    }
    int m = (n + 1) / 2;
    if (m < n) return h[m];
    return m > 0 ? h[m - 1] : ymin;
}

list_knots* rankedslab(float ymin, float ymax, std::size_t from, std::size_t to);

// slab, at and size: what the record of the steps says of the node, when one is written.
list_knots* rankedmed(float ymin, float ymed, float ymax, std::size_t from, std::size_t to,
                      int slab, int at) {
    list_knots* k = poolknot();
    k->y = ymed;
    int step = treelog::log ? treelog::made(slab, k, nullptr, ymed, at, static_cast<int>(to - from)) : -1;
    treelog::cutstep = step;
    treelog::cutupper = false;
    k->left = rankedslab(ymin, ymed, from, to);
    treelog::cutstep = step;
    treelog::cutupper = true;
    k->right = rankedslab(ymed, ymax, from, to);
    return k;
}

list_knots* rankedslab(float ymin, float ymax, std::size_t from, std::size_t to) {
    // The crossing edges, then the inner ones, each in the order of the slab's edges: one
    // pass that writes every edge to both lists and counts it where it belongs.
    std::vector<int>& work = st.work;
    const std::size_t base = work.size(), m = to - from;
    work.resize(base + 2 * m);
    int* cr = work.data() + base;
    int* in = cr + m;
    std::size_t nc = 0, ni = 0;
    for (std::size_t k = from; k < to; ++k) {
        int e = work[k];
        const span& r = st.spans[static_cast<std::size_t>(e)];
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
    int slab = -1;
    if (treelog::log && nc + ni > 0) {
        slab = treelog::openslab(ymin, ymax, static_cast<int>(ni));
        for (std::size_t i = 0; i < nc; ++i) treelog::slabedge(st.red[static_cast<std::size_t>(cr[i])].r);
    }
    // Group g of the inner edges lies before the g-th crossing edge (n: after the last).
    // Without crossing edges the inner edges are the one group; else a counting sort,
    // stable, lays the groups out one after the other behind the inner edges.
    const std::size_t b0 = st.bounds.size();
    st.bounds.resize(b0 + static_cast<std::size_t>(n) + 2, 0);
    std::size_t* gb = &st.bounds[b0];
    if (n == 0) {
        work.resize(inner);
        gb[0] = cross;
        gb[1] = inner;
    } else {
        st.groupof.resize(ni);
        const int* c = work.data() + base;
        for (std::size_t k = 0; k < ni; ++k) {
            int e = work[cross + k], g = 0;
            if (n <= 16) {
                for (int j = 0; j < n; ++j) g += c[j] < e;
            } else {
                g = static_cast<int>(std::upper_bound(c, c + n, e) - c);
            }
            st.groupof[k] = g;
            ++gb[g + 1];
        }
        gb[0] = inner;
        for (int g = 0; g <= n; ++g) gb[g + 1] += gb[g];
        work.resize(inner + ni);
        st.atg.assign(gb, gb + n + 1);
        for (std::size_t k = 0; k < ni; ++k) work[st.atg[static_cast<std::size_t>(st.groupof[k])]++] = work[cross + k];
    }

    const std::size_t nodes = st.made.size();
    for (int g = 0; g <= n; ++g) {
        gb = &st.bounds[b0];   // the recursion may move the bounds
        std::size_t g0 = gb[g], g1 = gb[g + 1];
        float ymed = split(ymin, ymax, g0, g1);
        if (ymed != ymin) {
            list_knots* k = rankedmed(ymin, ymed, ymax, g0, g1, slab, g);
            st.made.push_back(k);
        }
        if (g < n) {
            list_knots* k = poolknot();
            int rank = work[base + static_cast<std::size_t>(g)];
            k->reb = st.red[static_cast<std::size_t>(rank)].r;
            reinterpret_cast<rnode*>(k)->rank = rank;
            if (treelog::log) treelog::made(slab, k, k->reb, 0, g, 0);
            st.made.push_back(k);
        }
    }
    list_knots* root = balance(st.made.data() + nodes, static_cast<int>(st.made.size() - nodes));
    st.made.resize(nodes);
    st.bounds.resize(b0);
    work.resize(base);
    return root;
}

// The working arrays given back: a large graph's would stay behind unused.
void release() { st = builder{}; }

list_knots* rankedtree() {
    int n = 0;
    for (list_rebro* r = listreb; r; r = r->next) ++n;
    st.red.assign(static_cast<std::size_t>(n), {});
    st.spans.assign(static_cast<std::size_t>(n), {});
    // Every end is a vertex, and the vertex list runs by height, largest first.
    std::vector<float>& tall = st.tall;
    tall.clear();
    for (const list_vershina* v = listver; v; v = v->next)
        if (tall.empty() || tall.back() != v->y) tall.push_back(v->y);
    std::reverse(tall.begin(), tall.end());
    st.seen.assign(tall.size(), 0u);
    st.stamp = 0;
    auto place = [](float y) {
        return static_cast<int>(std::lower_bound(st.tall.begin(), st.tall.end(), y) - st.tall.begin());
    };
    st.work.clear();
    int k = 0;
    int low = static_cast<int>(tall.size()) - 1;   // the lower ends come largest first
    for (list_rebro* r = listreb; r; r = r->next, ++k) {
        while (tall[static_cast<std::size_t>(low)] != r->a->y) --low;
        std::size_t at = static_cast<std::size_t>(st.ranks[static_cast<std::size_t>(k)]);
        st.red[at] = {r->a->y, r->b->y, low, place(r->b->y), r};
        st.spans[at] = {r->a->y, r->b->y};
        st.work.push_back(static_cast<int>(at));
    }
    pool p;
    st.nodes = &p;
    st.built = 0;
    list_knots* root = rankedslab(bymin, bymax, 0, st.work.size());
    const int built = st.built;
    st.nodes = nullptr;
    st.work.clear();
    // The form's graphs keep their arrays from one construction to the next.
    if (n > 4096) release();
    if (root)
        pools.push_back({root, p, n, built});
    else
        pfree(&p);
    return root;
}
}  // namespace

list_knots* maketree(buildlog* log) {
    treelog::start(log);
    list_knots* root = listreb && edgeranks(&st.ranks) ? rankedtree() : wholeband();
    treelog::finish(root);
    return root;
}

list_knots* maketree() { return maketree(nullptr); }
