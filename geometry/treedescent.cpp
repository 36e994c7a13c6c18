// The descents of a point through the search tree. The reference is treesearch, node by
// node over the tree's own nodes; the fast descent answers alike over a packed copy of the
// descent array of a tree built from ranks (or its blocks of three levels), and the tests
// hold it to the reference. Both decide a point's side of an edge exactly (geometry/side.h).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "memory/alloc.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "geometry/side.h"
#include "geometry/treeparts.h"
#include "textmem/pool.h"

using namespace treepool;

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
        // Whole numbers of at most 32767 in magnitude (the ranks take no others): their
        // differences are exact in single precision.
        q[i].dx = b->x - a->x;
        q[i].dy = b->y - a->y;
    }
    q[i].left = k->left ? 1 : 0;
    if (k->left) at = flatten(k->left, q, at);
    q[i].right = k->right ? at : -1;
    if (k->right) at = flatten(k->right, q, at);
    return at;
}

// A node of the descent array as the fast descent reads it, packed into 28 bytes.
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

// The point's side of an edge node, as leftof decides it for the node's edge: the same
// operands (the differences of whole numbers are exact in single precision) and the same
// comparison.
template <typename N>
bool side(const N& n, float x, float y) {
    return onleft(n.ax, n.ay, n.dx, n.dy, x, y);
}

pooled* lastpool = nullptr;

pooled* poolof(const list_knots* root) {
    if (lastpool && lastpool >= pools.data() && lastpool < pools.data() + pools.size() &&
        lastpool->root == root)
        return lastpool;
    for (pooled& p : pools)
        if (p.root == root) return lastpool = &p;
    return nullptr;
}

// A block holds a node, its two children and its four grandchildren as seven lanes (lane 1
// the left child, 2 the right one, 3 and 4 lane 1's children, 5 and 6 lane 2's), and the
// blocks of the eight great-grandchildren that the search goes on to. Every lane makes one
// test, "left" when v <= a + (y - b) r: v the point's y in a median lane, its x in the
// others; a the split value or a vertical edge's abscissa, with b = r = 0; for any other
// edge a and b its lower end and r its run over its rise rounded to single precision, so
// that the right side is the edge's abscissa at the height y within a bound (see descend).
// A lane without a node is a median lane that leads nowhere.
typedef float v4 __attribute__((vector_size(16)));
typedef int i4 __attribute__((vector_size(16)));

struct alignas(64) block {
    v4 a[2], b[2], r[2];
    i4 my[2];              // -1 in the lanes that test y
    unsigned child[8];     // the block the search goes on to from each exit, 0 for none
    int node[7];           // each edge lane's edge by its rank, -1 for none
    unsigned edges;        // the lanes of edge nodes, and << 8 those of slanted edges
};
static_assert(sizeof(block) == 192);

void setlane(block* k, int lane, const qnode* q, int i) {
    float a = HUGE_VALF, b = 0, r = 0;
    int y = -1;
    if (i >= 0) {
        const qnode& n = q[i];
        if (n.kind == 0) {
            a = n.y;
        } else {
            a = n.ax;
            y = 0;
            k->edges |= 1u << lane;
            if (n.kind == 1) {
                b = n.ay;
                r = static_cast<float>(static_cast<double>(n.dx) / n.dy);
                k->edges |= 1u << (lane + 8);
            }
        }
    }
    k->a[lane / 4][lane % 4] = a;
    k->b[lane / 4][lane % 4] = b;
    k->r[lane / 4][lane % 4] = r;
    k->my[lane / 4][lane % 4] = y;
    if (lane < 7) k->node[lane] = i >= 0 && q[i].kind ? q[i].rank : -1;
}

// The blocks from node i down, the first at out[at]; returns the index of the next one free.
unsigned makeblocks(const qnode* q, int i, std::vector<block>* out) {
    const unsigned at = static_cast<unsigned>(out->size());
    out->emplace_back();
    block k{};
    int lane[7];
    lane[0] = i;
    for (int j = 0; j < 3; ++j) {
        int p = lane[j];
        lane[2 * j + 1] = p >= 0 && q[p].left ? p + 1 : -1;
        lane[2 * j + 2] = p >= 0 ? q[p].right : -1;
    }
    for (int j = 0; j < 7; ++j) setlane(&k, j, q, lane[j]);
    setlane(&k, 7, q, -1);
    for (int j = 3; j < 7; ++j) {
        int p = lane[j];
        int left = p >= 0 && q[p].left ? p + 1 : -1, right = p >= 0 ? q[p].right : -1;
        k.child[2 * (j - 3)] = left >= 0 ? makeblocks(q, left, out) : 0;
        k.child[2 * (j - 3) + 1] = right >= 0 ? makeblocks(q, right, out) : 0;
    }
    (*out)[at] = k;
    return at;
}

// For the lanes that tested "left" (bit j for lane j): the lanes on the path from lane 0,
// and << 8 the exit it leaves by.
struct paths {
    unsigned short t[128];
    constexpr paths() : t{} {
        for (unsigned m = 0; m < 128; ++m) {
            unsigned d0 = (m & 1u) ? 0 : 1;
            unsigned l1 = 1 + d0;
            unsigned d1 = (m >> l1 & 1u) ? 0 : 1;
            unsigned l2 = 3 + 2 * d0 + d1;
            unsigned d2 = (m >> l2 & 1u) ? 0 : 1;
            t[m] = static_cast<unsigned short>(1u | 1u << l1 | 1u << l2 | (4 * d0 + 2 * d1 + d2) << 8);
        }
    }
};
constexpr paths path;

struct built {
    block* b;            // none when the blocks would not stay in the nearer caches
    std::size_t count;
    list_rebro** edge;   // by rank
    cnode* c;            // the packed descent array where there are no blocks
};

std::size_t blockroom = 384 * 1024;

built* blocksof(pooled* p) {
    if (p->blocks) return static_cast<built*>(p->blocks);
    std::vector<block> v;
    // A block holds at most seven nodes: past that many nodes the blocks cannot fit.
    if (static_cast<std::size_t>(p->count) <= 7 * (blockroom / sizeof(block))) makeblocks(p->flat, 0, &v);
    auto* r = static_cast<built*>(palloc(&p->nodes, sizeof(built)));
    r->count = v.size();
    r->edge = static_cast<list_rebro**>(palloc(&p->nodes, sizeof(list_rebro*) * static_cast<std::size_t>(p->edges)));
    for (int i = 0; i < p->count; ++i) {
        const qnode& n = p->flat[i];
        if (n.kind) r->edge[n.rank] = n.reb;
    }
    // The blocks take more room than the descent array, and the search reads three cache
    // lines of each: where they would not stay within a core's own caches, the node by
    // node descent over the smaller array makes fewer trips to memory.
    if (v.empty() || v.size() * sizeof(block) > blockroom) {
        r->b = nullptr;
        r->c = static_cast<cnode*>(palloc(&p->nodes, sizeof(cnode) * static_cast<std::size_t>(p->count)));
        for (int i = 0; i < p->count; ++i) {
            const qnode& n = p->flat[i];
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
        p->blocks = r;
        return r;
    }
    r->c = nullptr;
    auto* mem = static_cast<char*>(palloc(&p->nodes, sizeof(block) * v.size() + 64));
    mem += (64 - reinterpret_cast<std::uintptr_t>(mem) % 64) % 64;
    r->b = reinterpret_cast<block*>(mem);
    std::memcpy(static_cast<void*>(r->b), v.data(), sizeof(block) * v.size());
    p->blocks = r;
    return r;
}

// The lanes of a comparison's result as four bits.
inline unsigned lanes(i4 c) {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<v4>(c)));
#else
    return static_cast<unsigned>((c[0] & 1) | (c[1] & 2) | (c[2] & 4) | (c[3] & 8));
#endif
}

// The tests of four lanes: the lanes that go left, and << 4 those too near to tell.
inline unsigned test4(const block& k, int h, v4 X, v4 Y, v4 T) {
    const i4 nosign = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    v4 qv = k.a[h] + (Y - k.b[h]) * k.r[h];
    v4 v = reinterpret_cast<v4>((reinterpret_cast<i4>(Y) & k.my[h]) | (reinterpret_cast<i4>(X) & ~k.my[h]));
    v4 d = reinterpret_cast<v4>(reinterpret_cast<i4>(v - qv) & nosign);
    return lanes(v <= qv) | lanes(d <= T) << 4;
}

// The fast descent node by node over the descent array: the ranks of the boundaries.
template <typename N>
void walk(const N* q, float x, float y, int* lt, int* rt) {
    int i = 0, l = *lt, r = *rt;
    for (;;) {
        const N& n = q[i];
        bool left = n.kind == 0 ? y <= n.y : side(n, x, y);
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

// The descent by blocks, for whole-numbered points of at most 32767 in magnitude (any other
// point is left to the node by node descent). A slanted edge's lane on the path computes
// q = a + (y - b) r in single precision (unit roundoff u = 2^-24) for the abscissa
// x_e = a + (y - b) dx / dy of the edge's line at the height y, which lies within the edge
// (the path's region spans the edge's heights), so |x_e| <= 32767 and |(y - b) dx / dy|
// <= 65534. y - b is exact (whole numbers below 2^24); r, rounded from a quotient taken in
// double, is within (u + 2^-53) of dx / dy relatively; the product and the sum round by u
// each. So |q - x_e| <= 65534 (2u + 2^-53 + u^2 ...) + (32767 + 0.01) u < 163840 u
// = 0.00977 (2^16 + 2^16 + 2^15 + slack, times u = 2^-24: 10 x 2^-10). Where the computed
// |v - q| exceeds t = 2^-6 = 0.0156, more than that bound even after its own rounding, v
// and x_e lie on the same side of q and the lane's answer is leftof's; a lane on the path
// nearer than that leaves the point to the node by node descent. Median and vertical
// lanes compare exactly.
bool descend(const built* bl, float x, float y, int* lt, int* rt) {
    if (!bl->b || !(std::fabs(x) <= 32767.0f && std::fabs(y) <= 32767.0f) || x != std::trunc(x) ||
        y != std::trunc(y))
        return false;
    const float t = 0x1p-6f;
    const v4 X = {x, x, x, x}, Y = {y, y, y, y}, T = {t, t, t, t};
    const block* b = bl->b;
    unsigned s = 0;
    int l = -1, r = -1;
    for (;;) {
        const block& k = b[s];
        unsigned t0 = test4(k, 0, X, Y, T), t1 = test4(k, 1, X, Y, T);
        unsigned left = (t0 & 15u) | (t1 & 15u) << 4, near = t0 >> 4 | (t1 >> 4) << 4;
        unsigned p = path.t[left & 127u];
        if (p & near & (k.edges >> 8)) return false;
        // The deepest edge lane on the path that went left gives the right boundary, the
        // deepest that went right the left one; selected without a branch, which would be
        // taken at random.
        unsigned lefts = p & left & k.edges & 127u, rights = p & ~left & k.edges & 127u;
        int nr = k.node[31 - __builtin_clz(lefts | 1u)], nl = k.node[31 - __builtin_clz(rights | 1u)];
        int mr = -static_cast<int>(lefts != 0), ml = -static_cast<int>(rights != 0);
        r = (nr & mr) | (r & ~mr);
        l = (nl & ml) | (l & ~ml);
        s = k.child[p >> 8];
        if (s == 0) break;
    }
    *lt = l;
    *rt = r;
    return true;
}
}  // namespace

const qnode* descent(const list_knots* root, int* edges) {
    pooled* p = poolof(root);
    if (!p) return nullptr;
    if (!p->flat) {
        int n = p->count;
        p->flat = static_cast<qnode*>(palloc(&p->nodes, sizeof(qnode) * static_cast<std::size_t>(n)));
        flatten(root, p->flat, 0);
    }
    *edges = p->edges;
    return p->flat;
}

namespace {
// The blocks or the packed array of a tree built from ranks, made on its first query; none
// for any other tree.
const built* searchof(const list_knots* rootree, const qnode** flat) {
    pooled* p = poolof(rootree);
    if (!p) return nullptr;
    if (!p->blocks) {
        int edges;
        descent(rootree, &edges);
        blocksof(p);
    }
    *flat = p->flat;
    return static_cast<const built*>(p->blocks);
}

// The ranks of the boundaries of (x, y), within the vertical extent.
inline void find(const built* bl, const qnode* flat, float x, float y, int* lt, int* rt) {
    if (bl->c)
        walk(bl->c, x, y, lt, rt);
    else if (!descend(bl, x, y, lt, rt))
        walk(flat, x, y, lt, rt);
}
}  // namespace

bool rankedfind(const list_knots* rootree, float x, float y, int* lt, int* rt) {
    const qnode* flat = nullptr;
    const built* bl = searchof(rootree, &flat);
    if (!bl) return false;
    *lt = *rt = -1;
    if (y > bymax || y < bymin) return true;
    find(bl, flat, x, y, lt, rt);
    return true;
}

bool fromranks(const list_knots* rootree) { return rootree && poolof(rootree); }

list_rebro* const* rankededges(const list_knots* rootree) {
    const qnode* flat = nullptr;
    const built* bl = searchof(rootree, &flat);
    return bl ? bl->edge : nullptr;
}

void descentblocks(bool on) {
    blockroom = on ? 384 * 1024 : 0;
    for (pooled& p : pools) p.blocks = nullptr;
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

// The fast descent: over the descent array where the tree was built from ranks; any other
// tree by the reference itself.
void fastsearch(const list_knots* rootree, float x, float y, list_rebro** lt, list_rebro** rt) {
    if (y > bymax || y < bymin || !rootree) return;
    const qnode* flat = nullptr;
    const built* bl = searchof(rootree, &flat);
    if (!bl) {
        treesearch(rootree, x, y, lt, rt);
        return;
    }
    int l = -1, r = -1;
    find(bl, flat, x, y, &l, &r);
    if (l >= 0) *lt = bl->edge[l];
    if (r >= 0) *rt = bl->edge[r];
}
