// The descents of a point through the search tree, both deciding its side of an edge
// exactly (geometry/side.h): the reference, treesearch, node by node over the tree's own
// nodes, and the fast descent over the packed descent array of a tree built from ranks,
// from the node its cell of the grid names (geometry/descentgrid.cpp), which the tests hold
// to the reference; and the descent array itself, which the printout walks too.
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include "geometry/descentgrid.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "geometry/side.h"
#include "geometry/treeparts.h"
#include "textmem/pool.h"

using namespace treepool;

namespace {
// A node of the descent array but for its children.
void fillnode(const list_knots* k, qnode* n) {
    n->y = k->y;
    n->reb = k->reb;
    n->kind = 0;
    n->rank = reinterpret_cast<const rnode*>(k)->rank;
    if (k->reb) {
        const list_vershina* a = k->reb->a;
        const list_vershina* b = k->reb->b;
        n->ax = a->x;
        n->ay = a->y;
        n->kind = a->x == b->x ? 2 : 1;
        // Whole numbers of at most 32767 in magnitude (the ranks take no others): their
        // differences are exact in single precision.
        n->dx = b->x - a->x;
        n->dy = b->y - a->y;
    }
}

int flatten(const list_knots* k, qnode* q, int at) {
    int i = at++;
    fillnode(k, &q[i]);
    q[i].left = k->left ? 1 : 0;
    if (k->left) at = flatten(k->left, q, at);
    q[i].right = k->right ? at : -1;
    if (k->right) at = flatten(k->right, q, at);
    return at;
}

// The nodes of the subtree under k.
int size(const list_knots* k) {
    int n = 0;
    for (; k; k = k->right) n += 1 + size(k->left);
    return n;
}

// A large tree's descent array made by several threads: the subtrees `split` levels down
// counted and then flattened into their places, each by one of the threads, the levels
// above them by this one. The same array as flatten's.
constexpr int split = 4;   // levels: up to 16 subtrees

struct part {
    const list_knots* k;
    int at = 0;   // its place in the array
    int n = 0;    // its nodes
};

void frontier(const list_knots* k, int depth, std::vector<part>* out) {
    if (depth == split) {
        out->push_back({k});
        return;
    }
    if (k->left) frontier(k->left, depth + 1, out);
    if (k->right) frontier(k->right, depth + 1, out);
}

// The levels above the parts into q; each part, met in the same order, takes its size in
// places.
int flattop(const list_knots* k, qnode* q, int at, int depth, std::vector<part>* parts, std::size_t* next) {
    if (depth == split) {
        part& p = (*parts)[(*next)++];
        p.at = at;
        return at + p.n;
    }
    int i = at++;
    fillnode(k, &q[i]);
    q[i].left = k->left ? 1 : 0;
    if (k->left) at = flattop(k->left, q, at, depth + 1, parts, next);
    q[i].right = k->right ? at : -1;
    if (k->right) at = flattop(k->right, q, at, depth + 1, parts, next);
    return at;
}

// Parts first, first + step, ... counted, or flattened into q.
void someparts(std::vector<part>* parts, std::size_t first, std::size_t step, qnode* q) {
    for (std::size_t k = first; k < parts->size(); k += step) {
        part& p = (*parts)[k];
        if (q)
            flatten(p.k, q, p.at);
        else
            p.n = size(p.k);
    }
}

void allparts(std::vector<part>* parts, qnode* q) {
    std::vector<std::thread> ts;
    const std::size_t want = std::clamp(static_cast<std::size_t>(threads), std::size_t{1}, std::max(parts->size(), std::size_t{1}));
    std::size_t made = 1;   // part 0 and every want-th after it are this thread's
    try {
        ts.reserve(want);
        for (; made < want; ++made) ts.emplace_back(someparts, parts, made, want, q);
    } catch (...) {   // no thread (or no memory for one): this one does the rest
    }
    someparts(parts, 0, want, q);
    for (std::size_t k = made; k < want; ++k) someparts(parts, k, want, q);
    for (std::thread& t : ts) t.join();
}

void flattenmany(const list_knots* root, qnode* q) {
    std::vector<part> parts;
    frontier(root, 0, &parts);
    allparts(&parts, nullptr);
    std::size_t next = 0;
    flattop(root, q, 0, 0, &parts, &next);
    allparts(&parts, q);
}

// A node of the descent array as the fast descent reads it, packed into 28 bytes. An edge
// node's side is leftof's: the same operands (the differences of whole numbers of at most
// 32767 are exact in single precision) and the same comparison.
struct cnode {
    union {
        float y;    // median node: the split value
        float ax;   // edge node: the lower end
    };
    float ay, dx, dy;   // edge node: the lower end, the run and the rise (0 for a median node)
    int right, rank;
    unsigned char kind, left;
};
static_assert(sizeof(cnode) == 28);

pooled* lastpool = nullptr;

pooled* poolof(const list_knots* root) {
    if (lastpool && lastpool >= pools.data() && lastpool < pools.data() + pools.size() &&
        lastpool->root == root)
        return lastpool;
    for (pooled& p : pools)
        if (p.root == root) return lastpool = &p;
    return nullptr;
}

// What the fast descent reads of a tree built from ranks, made on its first query: the edge
// of each rank, the packed descent array, and the grid of the places a point's descent goes
// on from.
struct fast {
    list_rebro** edge;
    cnode* c;
    descentgrid grid;
};

fast* fastof(pooled* p) {
    if (p->fast) return static_cast<fast*>(p->fast);
    auto* r = static_cast<fast*>(palloc(&p->nodes, sizeof(fast)));
    r->edge = static_cast<list_rebro**>(palloc(&p->nodes, sizeof(list_rebro*) * static_cast<std::size_t>(p->edges)));
    r->c = static_cast<cnode*>(palloc(&p->nodes, sizeof(cnode) * static_cast<std::size_t>(p->count)));
    for (int i = 0; i < p->count; ++i) {
        const qnode& n = p->flat[i];
        if (n.kind) r->edge[n.rank] = n.reb;
        cnode& c = r->c[i];
        c.ax = n.kind ? n.ax : n.y;
        c.ay = n.ay;
        c.dx = n.dx;
        c.dy = n.dy;
        c.right = n.right;
        c.rank = n.rank;
        c.kind = n.kind;
        c.left = n.left;
    }
    r->grid = makegrid(p->flat, p->count, &p->nodes);
    p->fast = r;
    return r;
}

// The fast descent node by node over the packed descent array from the node of the point's
// cell (from the root for a point outside the grid): the ranks of the boundaries.
void walk(const fast* f, float x, float y, int* lt, int* rt) {
    const cnode* q = f->c;
    const descentgrid& g = f->grid;
    int i = 0, l = *lt, r = *rt;
    // The cell by the exact quotient (side is a power of two, x0 and y0 whole numbers: the
    // difference rounds the way the exact one lies against each cell's bounds).
    const double tx = (static_cast<double>(x) - g.x0) * g.inv, ty = (static_cast<double>(y) - g.y0) * g.inv;
    if (tx >= 0 && tx < g.nx && ty >= 0 && ty < g.ny) {
        const startcell& c = g.cells[static_cast<std::size_t>(static_cast<int>(ty)) * static_cast<std::size_t>(g.nx) + static_cast<std::size_t>(static_cast<int>(tx))];
        l = c.lt;
        r = c.rt;
        i = c.node;
        if (i < 0) {
            *lt = l;
            *rt = r;
            return;
        }
    }
    for (;;) {
        const cnode& n = q[i];
        bool left = n.kind == 0 ? y <= n.y : onleft(n.ax, n.ay, n.dx, n.dy, x, y);
        if (n.kind) (left ? r : l) = n.rank;
        if (left) {
            if (!n.left) break;
            ++i;
        } else {
            if (n.right < 0) break;
            i = n.right;
        }
    }
    *lt = l;
    *rt = r;
}
}  // namespace

const qnode* descent(const list_knots* root, int* edges) {
    pooled* p = poolof(root);
    if (!p) return nullptr;
    if (!p->flat) {
        int n = p->count;
        p->flat = static_cast<qnode*>(palloc(&p->nodes, sizeof(qnode) * static_cast<std::size_t>(n)));
        if (threads > 1 && n >= 1 << 16)
            flattenmany(root, p->flat);
        else
            flatten(root, p->flat, 0);
    }
    *edges = p->edges;
    return p->flat;
}

namespace {
// The fast descent's tables of a tree built from ranks, made on its first query; none for
// any other tree.
fast* fastof(const list_knots* rootree) {
    pooled* p = poolof(rootree);
    if (!p) return nullptr;
    if (!p->fast) {
        int edges;
        descent(rootree, &edges);
        fastof(p);
    }
    return static_cast<fast*>(p->fast);
}
}  // namespace

bool rankedfind(const list_knots* rootree, float x, float y, int* lt, int* rt) {
    fast* f = fastof(rootree);
    if (!f) return false;
    *lt = *rt = -1;
    if (y > bymax || y < bymin) return true;
    walk(f, x, y, lt, rt);
    return true;
}

bool fromranks(const list_knots* rootree) { return rootree && poolof(rootree); }

list_rebro* const* rankededges(const list_knots* rootree) {
    fast* f = fastof(rootree);
    return f ? f->edge : nullptr;
}

int leftof(const list_rebro* r, float x, float y) {
    const list_vershina* a = r->a;
    const list_vershina* b = r->b;
    return onleft(a->x, a->y, static_cast<double>(b->x) - a->x, static_cast<double>(b->y) - a->y, x, y) ? 1 : 0;
}

// The reference: node by node over the tree's own nodes, as the rules give the search, each
// edge node's side decided by leftof.
void treesearch(const list_knots* rootree, float x, float y, list_rebro** lt, list_rebro** rt) {
    if (y > bymax || y < bymin || !rootree) return;
    const list_knots* k = rootree;
    while (k) {
        if (!k->reb) {
            k = y <= k->y ? k->left : k->right;
        } else if (leftof(k->reb, x, y)) {
            *rt = k->reb;
            k = k->left;
        } else {
            *lt = k->reb;
            k = k->right;
        }
    }
}

// The fast descent: node by node over the packed descent array where the tree was built
// from ranks; any other tree by the reference itself.
void fastsearch(const list_knots* rootree, float x, float y, list_rebro** lt, list_rebro** rt) {
    if (y > bymax || y < bymin || !rootree) return;
    fast* f = fastof(rootree);
    if (!f) {
        treesearch(rootree, x, y, lt, rt);
        return;
    }
    int l = -1, r = -1;
    walk(f, x, y, &l, &r);
    if (l >= 0) *lt = f->edge[l];
    if (r >= 0) *rt = f->edge[r];
}
