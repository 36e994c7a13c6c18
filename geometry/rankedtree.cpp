// The search tree built from the edges' ranks, step for step as trapezium builds it, and
// the choice between the two constructions.
#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The pairs of edges on which lefter goes against the ranks (edgeorder's odd pairs), by
// rank: the partners of edge e are partner[pfirst[e] .. pfirst[e + 1]). In a slab whose
// crossing edges hold such a pair they go in the order of trapezium's insertion; an inner
// edge with a partner among them finds its group by lefter where the ranks cannot tell.
// Elsewhere lefter and the ranks agree, so both searches go by rank but at the partners.
std::vector<std::pair<int, int>> odd;
std::vector<int> pfirst, partner;
std::vector<unsigned> crossmark;   // per edge: the slab that last marked it as crossing
std::vector<int> posin;            // per edge marked: its place among the crossing edges
unsigned slabstamp = 0;

bool oddpair(int e, int c) {
    for (int k = pfirst[e]; k < pfirst[e + 1]; ++k)
        if (partner[k] == c) return true;
    return false;
}

// lefter of the edges of ranks e and c, which share a stretch of height.
bool lefterrank(int e, int c) {
    if (pfirst[e] != pfirst[e + 1] && oddpair(e, c)) return lefter(red[e].r, red[c].r) == 1;
    return e < c;
}

// An edge with a partner among the crossing edges the slab marked.
bool marked(int e) {
    for (int k = pfirst[e]; k < pfirst[e + 1]; ++k)
        if (crossmark[partner[k]] == slabstamp) return true;
    return false;
}

// The sorted insertion of trapezium over a sequence in blocks, each with its largest rank:
// an edge goes in front of the first one it lies left of, which for an edge without
// partners is the first larger one, so such an edge looks only into blocks whose largest
// rank is larger (the few with partners look at every edge).
struct seqblock {
    std::vector<int> v;
    int most;
    int next;   // the block after it, -1 for none
};
std::vector<seqblock> blocks;

void insertsorted(int* cr, std::size_t nc) {
    constexpr std::size_t full = 128;
    blocks.assign(1, seqblock{{}, -1, -1});
    for (std::size_t k = 0; k < nc; ++k) {
        const int c = cr[k];
        const bool partnered = pfirst[c] != pfirst[c + 1];
        int b = 0, last = 0;
        std::size_t at = 0;
        bool found = false;
        for (; b >= 0; last = b, b = blocks[static_cast<std::size_t>(b)].next) {
            const seqblock& s = blocks[static_cast<std::size_t>(b)];
            if (s.most <= c && !partnered) continue;
            for (at = 0; at < s.v.size() && !found; ++at) found = lefterrank(c, s.v[at]);
            if (found) {
                --at;
                break;
            }
        }
        if (!found) {
            b = last;
            at = blocks[static_cast<std::size_t>(b)].v.size();
        }
        seqblock& s = blocks[static_cast<std::size_t>(b)];
        s.v.insert(s.v.begin() + static_cast<long>(at), c);
        s.most = std::max(s.most, c);
        if (s.v.size() > full) {
            seqblock t{std::vector<int>(s.v.begin() + full / 2, s.v.end()), 0, s.next};
            s.v.resize(full / 2);
            s.most = *std::max_element(s.v.begin(), s.v.end());
            t.most = *std::max_element(t.v.begin(), t.v.end());
            s.next = static_cast<int>(blocks.size());
            blocks.push_back(std::move(t));   // s is not used after this
        }
    }
    std::size_t k = 0;
    for (int b = 0; b >= 0; b = blocks[static_cast<std::size_t>(b)].next)
        for (int e : blocks[static_cast<std::size_t>(b)].v) cr[k++] = e;
}

// The largest ranks of the slab's crossing edges over a segment tree, for the first place
// from start on with a rank larger than e.
std::vector<int> segmost;
std::size_t segsize = 1;

void segbuild(const int* cr, std::size_t nc) {
    segsize = 1;
    while (segsize < nc) segsize *= 2;
    segmost.assign(2 * segsize, -1);
    for (std::size_t k = 0; k < nc; ++k) segmost[segsize + k] = cr[k];
    for (std::size_t k = segsize; k-- > 1;) segmost[k] = std::max(segmost[2 * k], segmost[2 * k + 1]);
}

std::size_t firstabove(std::size_t node, std::size_t lo, std::size_t hi, std::size_t start, int e) {
    if (hi <= start || segmost[node] <= e) return SIZE_MAX;
    if (hi - lo == 1) return lo;
    std::size_t mid = (lo + hi) / 2;
    std::size_t r = firstabove(2 * node, lo, mid, start, e);
    return r != SIZE_MAX ? r : firstabove(2 * node + 1, mid, hi, start, e);
}

// The group of inner edge e: the place of the first crossing edge it lies left of, n for
// none. By rank that is the first larger one that is not a partner lefter says otherwise
// of; a partner before it that lefter puts e left of comes first.
int oddgroup(int e, const int* cr, int n) {
    auto above = [&](std::size_t from) {
        std::size_t k = firstabove(1, 0, segsize, from, e);
        return k == SIZE_MAX ? n : static_cast<int>(k);
    };
    int g = above(0);
    while (g < n && oddpair(e, cr[g]) && !lefterrank(e, cr[g])) g = above(static_cast<std::size_t>(g) + 1);
    for (int q = pfirst[e]; q < pfirst[e + 1]; ++q) {
        int x = partner[q];
        if (crossmark[x] == slabstamp && posin[x] < g && lefterrank(e, x)) g = posin[x];
    }
    return g;
}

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
    bool anomalous = false, partners = false;
    if (!odd.empty()) {
        ++slabstamp;
        for (std::size_t k = 0; k < nc; ++k) crossmark[cr[k]] = slabstamp;
        for (std::size_t k = 0; k < nc && !anomalous; ++k) anomalous = marked(cr[k]);
        for (std::size_t k = 0; k < ni && !partners; ++k) partners = marked(in[k]);
    }
    if (anomalous) {
        insertsorted(cr, nc);
    } else if (nc <= 16) {   // mostly a handful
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
        if (anomalous || partners) {
            for (int k = 0; k < n; ++k) posin[c[k]] = k;
            segbuild(c, nc);
        }
        for (std::size_t k = 0; k < ni; ++k) {
            int e = work[cross + k], g = 0;
            if (anomalous || (partners && marked(e))) {
                g = oddgroup(e, c, n);
            } else if (n <= 16) {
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
    pfirst.assign(static_cast<std::size_t>(n) + 1, 0);
    for (auto [i, j] : odd) ++pfirst[ranks[i] + 1], ++pfirst[ranks[j] + 1];
    for (int e = 0; e < n; ++e) pfirst[e + 1] += pfirst[e];
    partner.resize(2 * odd.size());
    std::vector<int> at(pfirst.begin(), pfirst.end() - 1);
    for (auto [i, j] : odd) partner[at[ranks[i]]++] = ranks[j], partner[at[ranks[j]]++] = ranks[i];
    crossmark.assign(static_cast<std::size_t>(n), 0u);
    posin.assign(static_cast<std::size_t>(n), -1);
    slabstamp = 0;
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
    if (root)
        pools.push_back({root, p, n, built});
    else
        pfree(&p);
    return root;
}
}  // namespace

list_knots* maketree() {
    if (listreb && edgeorder(&ranks, &odd)) return rankedtree();
    return maketree_literal();
}
