// The trapezoid search tree: edges against a slab, the left-to-right order of edges, the
// median set that picks a slab's split height, the recursive construction and balancing;
// the same construction driven by the edges' ranks, and the descent array of its trees.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "task/geometry.h"
#include "task/order.h"
#include "textmem/alloc.h"
#include "textmem/pool.h"

// cmpvr's result depends on every intermediate being rounded to its declared type.
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "float and double expressions must not be kept in extended precision");

namespace {
// The median set. Its elements are kept as they arrive and put in order once, when the
// split value is taken: the result is that of an ordered set built value by value.
float lmy0 = 0, lmy1 = 0;
std::vector<float> lmval;
int balfault = 0;

// The nodes of a tree built from ranks come from a pool of its own, released with the tree.
struct pooled {
    const list_knots* root;
    pool nodes;
    int edges;               // edges of the graph it was built for
    int count;               // its nodes
    qnode* flat = nullptr;   // made when first asked for
};
std::vector<pooled> pools;
pool* building = nullptr;

// A pooled node carries the rank of its edge behind it (the node is the first member, so
// the two share their address).
struct rnode {
    list_knots k;
    int rank;
};

int built = 0;   // nodes made for the tree being built

list_knots* poolknot() {
    ++built;
    return &static_cast<rnode*>(palloc(building, sizeof(rnode)))->k;
}

list_adr_rebro* newcell(list_rebro* r) {
    auto* c = static_cast<list_adr_rebro*>(salloc(1, sizeof(list_adr_rebro)));
    c->r = r;
    return c;
}

// Sorted insertion of a crossing edge's cell: in front of the first cell whose edge it lies
// left of, else at the end.
void putcell(list_adr_rebro* c, list_adr_rebro** adr0) {
    list_adr_rebro** pp = adr0;
    while (*pp && !lefter(c->r, (*pp)->r)) pp = &(*pp)->next;
    c->next = *pp;
    *pp = c;
}

list_knots* newknot() { return static_cast<list_knots*>(salloc(1, sizeof(list_knots))); }

// A median node over the slab ymin..ymax split at ymed; both halves see the whole group.
list_knots* mednode(float ymin, float ymed, float ymax, const list_adr_rebro* group) {
    list_knots* k = newknot();
    k->y = ymed;
    k->left = trapezium(ymin, ymed, group);
    k->right = trapezium(ymed, ymax, group);
    return k;
}
}  // namespace

int over(const list_rebro* reb, float y0, float y1) {
    return reb->a->y <= y0 && reb->b->y >= y1;
}

int intern(const list_rebro* reb, float y0, float y1) {
    return (y0 < reb->a->y && reb->a->y < y1) || (y0 < reb->b->y && reb->b->y < y1);
}

int cmpvr(const list_vershina* v, const list_rebro* r) {
    const list_vershina* a = r->a;
    const list_vershina* b = r->b;
    float xx;
    if (a->x == b->x) {
        xx = a->x;
    } else {
        // The slope is rounded to single precision; the abscissa is computed in double
        // and rounded once more. a.x * k is exact in double (two 24-bit significands), so
        // a fused multiply-add could not change the sum; the volatile keeps every step
        // where it is written regardless.
        float k = static_cast<float>((static_cast<double>(b->y) - a->y) /
                                     (static_cast<double>(b->x) - a->x));
        volatile double prod = static_cast<double>(a->x) * static_cast<double>(k);
        double sum = (static_cast<double>(v->y) - a->y) + prod;
        xx = static_cast<float>(sum / static_cast<double>(k));
    }
    return v->x <= xx ? 1 : 0;
}

int lefter(const list_rebro* r1, const list_rebro* r2) {
    if (r2->a->y < r1->a->y && r1->a->y < r2->b->y) return cmpvr(r1->a, r2);
    if (r2->a->y < r1->b->y && r1->b->y < r2->b->y) return cmpvr(r1->b, r2);
    if (r1->a->y < r2->a->y && r2->a->y < r1->b->y) return 1 - cmpvr(r2->a, r1);
    if (r1->a->y < r2->b->y && r2->b->y < r1->b->y) return 1 - cmpvr(r2->b, r1);
    if (r1->a->x != r2->a->x) return r1->a->x < r2->a->x ? 1 : 0;
    return r1->b->x < r2->b->x ? 1 : 0;
}

void appreb(list_rebro* reb, list_adr_rebro** adr0) { putcell(newcell(reb), adr0); }

void initmed(float y0, float y1) {
    lmy0 = y0;
    lmy1 = y1;
    lmval.clear();
}

void appmed(float y) {
    if (lmy0 < y && y < lmy1) lmval.push_back(y);
}

void infomed(const list_rebro* reb) {
    appmed(reb->a->y);
    appmed(reb->b->y);
}

float getmed() {
    std::sort(lmval.begin(), lmval.end());
    lmval.erase(std::unique(lmval.begin(), lmval.end()), lmval.end());
    // Position 0 is the lower bound, positions 1..n the distinct values in order: step
    // m = (n + 1) / 2 places on, then one more if an element follows.
    int n = static_cast<int>(lmval.size());
    int m = (n + 1) / 2;
    float r = lmy0;
    if (m < n)
        r = lmval[m];           // position m + 1
    else if (m > 0)
        r = lmval[m - 1];       // position m, the last
    lmval.clear();
    return r;
}

list_knots* trapezium(float ymin, float ymax, const list_adr_rebro* ladr1) {
    // The slab's working chains (crossing, inner, the groups cut from the inner chain)
    // take their cells from one block, counted first and released with the slab.
    int n = 0, ni = 0;
    for (const list_adr_rebro* p = ladr1; p; p = p->next) {
        if (over(p->r, ymin, ymax))
            ++n;
        else if (intern(p->r, ymin, ymax))
            ++ni;
    }
    auto* cells = static_cast<list_adr_rebro*>(salloc(n + ni, sizeof(list_adr_rebro)));
    int used = 0;
    list_adr_rebro* cross = nullptr;
    list_adr_rebro* inner = nullptr;
    list_adr_rebro** innerend = &inner;
    for (const list_adr_rebro* p = ladr1; p; p = p->next) {
        if (over(p->r, ymin, ymax)) {
            cells[used].r = p->r;
            putcell(&cells[used++], &cross);
        } else if (intern(p->r, ymin, ymax)) {
            cells[used].r = p->r;
            *innerend = &cells[used++];
            innerend = &(*innerend)->next;
        }
    }

    auto** treepnt = static_cast<list_knots**>(salloc(2 * n + 1, sizeof(list_knots*)));
    int cnt = 0;
    for (const list_adr_rebro* c = cross; c; c = c->next) {
        initmed(ymin, ymax);
        list_adr_rebro* group = nullptr;
        list_adr_rebro** groupend = &group;
        for (list_adr_rebro** pp = &inner; *pp;) {
            list_adr_rebro* e = *pp;
            if (lefter(e->r, c->r)) {
                *pp = e->next;
                e->next = nullptr;
                *groupend = e;
                groupend = &e->next;
                infomed(e->r);
            } else {
                pp = &e->next;
            }
        }
        float ymed = getmed();
        if (ymed != ymin) treepnt[cnt++] = mednode(ymin, ymed, ymax, group);
        list_knots* k = newknot();
        k->reb = c->r;
        treepnt[cnt++] = k;
    }
    initmed(ymin, ymax);
    for (const list_adr_rebro* e = inner; e; e = e->next) infomed(e->r);
    float ymed = getmed();
    if (ymed != ymin) treepnt[cnt++] = mednode(ymin, ymed, ymax, inner);

    list_knots* root = balance(treepnt, cnt);
    sfree(treepnt);
    sfree(cells);
    return root;
}

list_knots* balance(list_knots** pnt, int num) {
    if (num <= 0) return nullptr;
    if (num == 1) return pnt[0];
    int i = (num - 1) / 2;
    if (!pnt[i]->reb) ++i;
    if (!pnt[i]->reb) ++balfault;
    list_knots* k = pnt[i];
    k->left = balance(pnt, i);
    k->right = balance(pnt + i + 1, num - i - 1);
    return k;
}

void clearlist(list_adr_rebro* adr) {
    while (adr) {
        list_adr_rebro* next = adr->next;
        sfree(adr);
        adr = next;
    }
}

void deltree(list_knots* rtr) {
    if (!rtr) return;
    for (std::size_t k = 0; k < pools.size(); ++k) {
        if (pools[k].root != rtr) continue;
        pfree(&pools[k].nodes);
        pools.erase(pools.begin() + static_cast<long>(k));
        return;
    }
    deltree(rtr->left);
    deltree(rtr->right);
    sfree(rtr);
}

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

list_knots* maketree_literal() {
    int n = 0;
    for (list_rebro* r = listreb; r; r = r->next) ++n;
    auto* chain = static_cast<list_adr_rebro*>(salloc(n, sizeof(list_adr_rebro)));
    int k = 0;
    for (list_rebro* r = listreb; r; r = r->next, ++k) {
        chain[k].r = r;
        if (k + 1 < n) chain[k].next = &chain[k + 1];
    }
    list_knots* root = trapezium(bymin, bymax, n > 0 ? chain : nullptr);
    sfree(chain);
    return root;
}

namespace {
int flatten(const list_knots* k, qnode* q, int at) {
    int i = at++;
    q[i].y = k->y;
    q[i].reb = k->reb;
    q[i].kind = 0;
    q[i].rank = reinterpret_cast<const rnode*>(k)->rank;
    if (k->reb) {
        const list_vershina* a = k->reb->a;
        const list_vershina* b = k->reb->b;
        q[i].ax = a->x;
        q[i].ay = a->y;
        q[i].kind = a->x == b->x ? 2 : 1;
        q[i].k = q[i].kind == 2 ? 0.0f
                                : static_cast<float>((static_cast<double>(b->y) - a->y) /
                                                     (static_cast<double>(b->x) - a->x));
    }
    q[i].left = k->left ? 1 : 0;
    if (k->left) at = flatten(k->left, q, at);
    q[i].right = k->right ? at : -1;
    if (k->right) at = flatten(k->right, q, at);
    return at;
}

// cmpvr of (x, y) against a node's edge. The quotient is first taken by a multiplication
// with the reciprocal: when that is clearly on one side of x, so is the exact quotient and
// its rounding to single precision; only near x does the division decide.
int side(const qnode& n, float x, float y) {
    if (n.kind == 2) return x <= n.ax ? 1 : 0;
    double k = n.k;
    double sum = (static_cast<double>(y) - n.ay) + static_cast<double>(n.ax) * k;
    double q = sum * (1.0 / k);
    double slack = std::fabs(q) * 0x1p-48;
    double xd = x;
    if (q - slack >= xd) return 1;
    if (q + slack < xd - (std::fabs(xd) * 0x1p-22 + 0x1p-120)) return 0;
    return x <= static_cast<float>(sum / k) ? 1 : 0;
}
}  // namespace

const qnode* descent(const list_knots* root, int* edges) {
    for (pooled& p : pools) {
        if (p.root != root) continue;
        if (!p.flat) {
            int n = p.count;
            p.flat = static_cast<qnode*>(palloc(&p.nodes, sizeof(qnode) * static_cast<std::size_t>(n)));
            flatten(root, p.flat, 0);
        }
        *edges = p.edges;
        return p.flat;
    }
    return nullptr;
}

bool rankedsearch(const list_knots* rootree, float x, float y, list_rebro** lt, list_rebro** rt) {
    int edges;
    const qnode* q = descent(rootree, &edges);
    if (!q) return false;
    int i = 0;
    for (;;) {
        const qnode& n = q[i];
        bool left;
        if (n.kind == 0) {
            left = y <= n.y;
        } else if (side(n, x, y)) {
            *rt = n.reb;
            left = true;
        } else {
            *lt = n.reb;
            left = false;
        }
        if (left) {
            if (!n.left) break;
            ++i;
        } else {
            if (n.right < 0) break;
            i = n.right;
        }
    }
    return true;
}

int treeblocks(const list_knots* rtr) {
    for (const pooled& p : pools)
        if (p.root == rtr) return p.nodes.count;
    if (!rtr) return 0;
    return (alloc_tracked(rtr) ? 1 : 0) + treeblocks(rtr->left) + treeblocks(rtr->right);
}

int balfaults() {
    int n = balfault;
    balfault = 0;
    return n;
}
