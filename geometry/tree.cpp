// The trapezoid search tree: edges against a slab, the left-to-right order of edges, the
// median set that picks a slab's split height, the recursive construction and balancing
// (and the whole tree by it alone), and the release of a tree; the construction from
// ranks is rankedtree.cpp. Both write the record of their steps when one is asked for
// (geometry/buildlog.h).
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "memory/alloc.h"
#include "geometry/buildlog.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "geometry/treeparts.h"
#include "textmem/pool.h"

// cmpvr's result depends on every intermediate being rounded to its declared type.
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "float and double expressions must not be kept in extended precision");

using namespace treepool;

namespace {
// The median set. Its elements are kept as they arrive and put in order once, when the
// split value is taken: the result is that of an ordered set built value by value.
float lmy0 = 0, lmy1 = 0;
std::vector<float> lmval;
std::atomic<int> balfault{0};   // counted by every thread of a construction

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
// slab, at and size: what the record of the steps says of it, when one is written.
list_knots* mednode(float ymin, float ymed, float ymax, const list_adr_rebro* group, int slab,
                    int at, int size) {
    list_knots* k = newknot();
    k->y = ymed;
    int step = treelog::log ? treelog::made(slab, k, nullptr, ymed, at, size) : -1;
    treelog::cutstep = step;
    treelog::cutupper = false;
    k->left = trapezium(ymin, ymed, group);
    treelog::cutstep = step;
    treelog::cutupper = true;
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

// The side of the end v against the line of the edge r in single precision: 1 when v lies
// left of the line or on it. It decides nothing in the program any more: the order of the
// edges (lefter) and every descent take the side exactly (leftof), because this rounding
// misjudges ends within a few hundredths of a unit of a long edge. It stays in the tree's
// interface as the arithmetic the exact side replaced, which the tests use to find the
// points where the two disagree and to show that the answers follow the exact one.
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

// The side of the end v of one edge against the line of the edge r, as cmpvr gives it but
// exactly (leftof): 1 when v lies left of the line or on it. cmpvr's single precision
// misjudges an end within a few hundredths of a unit of a long edge, and the two edges would
// then go in the wrong order in the tree, which gave points far from both the wrong
// boundary.
static int endside(const list_vershina* v, const list_rebro* r) { return leftof(r, v->x, v->y); }

int lefter(const list_rebro* r1, const list_rebro* r2) {
    if (r2->a->y < r1->a->y && r1->a->y < r2->b->y) return endside(r1->a, r2);
    if (r2->a->y < r1->b->y && r1->b->y < r2->b->y) return endside(r1->b, r2);
    if (r1->a->y < r2->a->y && r2->a->y < r1->b->y) return 1 - endside(r2->a, r1);
    if (r1->a->y < r2->b->y && r2->b->y < r1->b->y) return 1 - endside(r2->b, r1);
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

    // The record of the steps, when one is written: the slab and its crossing edges in order.
    int slab = -1;
    if (treelog::log && n + ni > 0) {
        slab = treelog::openslab(ymin, ymax, ni);
        for (const list_adr_rebro* c = cross; c; c = c->next) treelog::slabedge(c->r);
    }

    auto** treepnt = static_cast<list_knots**>(salloc(2 * n + 1, sizeof(list_knots*)));
    int cnt = 0, at = 0;
    for (const list_adr_rebro* c = cross; c; c = c->next, ++at) {
        initmed(ymin, ymax);
        list_adr_rebro* group = nullptr;
        list_adr_rebro** groupend = &group;
        int size = 0;
        for (list_adr_rebro** pp = &inner; *pp;) {
            list_adr_rebro* e = *pp;
            if (lefter(e->r, c->r)) {
                *pp = e->next;
                e->next = nullptr;
                *groupend = e;
                groupend = &e->next;
                infomed(e->r);
                ++size;
            } else {
                pp = &e->next;
            }
        }
        float ymed = getmed();
        if (ymed != ymin) treepnt[cnt++] = mednode(ymin, ymed, ymax, group, slab, at, size);
        list_knots* k = newknot();
        k->reb = c->r;
        if (treelog::log) treelog::made(slab, k, c->r, 0, at, 0);
        treepnt[cnt++] = k;
    }
    initmed(ymin, ymax);
    int size = 0;
    for (const list_adr_rebro* e = inner; e; e = e->next, ++size) infomed(e->r);
    float ymed = getmed();
    if (ymed != ymin) treepnt[cnt++] = mednode(ymin, ymed, ymax, inner, slab, at, size);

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

int treeblocks(const list_knots* rtr) {
    for (const pooled& p : pools)
        if (p.root == rtr) return p.nodes.count;
    if (!rtr) return 0;
    return (alloc_tracked(rtr) ? 1 : 0) + treeblocks(rtr->left) + treeblocks(rtr->right);
}

int balfaults() {
    int n = balfault.exchange(0);
    return n;
}

list_knots* treepool::wholeband() {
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

list_knots* maketree_literal(buildlog* log) {
    treelog::start(log);
    list_knots* root = wholeband();
    treelog::finish(root);
    return root;
}

list_knots* maketree_literal() { return maketree_literal(nullptr); }
