// The blocks of three levels of a tree built from ranks: each block a node and the two
// levels below it as seven vector lanes, tested side by side, for the fast descent of
// points that come scattered, where a node at a time would wait on memory at every level.
#include "geometry/treeblocks.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/order.h"
#include "textmem/pool.h"

namespace {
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
unsigned blockfrom(const qnode* q, int i, std::vector<block>* out) {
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
        k.child[2 * (j - 3)] = left >= 0 ? blockfrom(q, left, out) : 0;
        k.child[2 * (j - 3) + 1] = right >= 0 ? blockfrom(q, right, out) : 0;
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

// The blocks take more room than the descent array, and the search reads three cache lines
// of each: where they would not stay within a core's own caches, the node by node descent
// over the smaller array makes fewer trips to memory.
constexpr std::size_t blockroom = 384 * 1024;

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

// The descent by blocks, for whole-numbered points of at most 32767 in magnitude (any other
// point is left to the node by node descent). A slanted edge's lane on the path computes
// q = a + (y - b) r in single precision for the abscissa x_e = a + (y - b) dx / dy of the
// edge's line at the height y. On the path that height lies within the edge's (the region
// of every node spans the heights of its edge), so |x_e| <= 32767 and |(y - b) dx / dy| <=
// |dx| <= 65534. With u = 2^-24, single precision's unit roundoff: y - b is exact (whole
// numbers below 2^24); r is dx / dy rounded in double and then in single, within
// (u + 2^-53)(1 + u) of it relatively; the product and the sum add a rounding of u each.
// So |q - x_e| <= 65534 (2u + 2^-53 + 2u^2) + (32767 + 0.01) u, less than
// (2 x 65536 + 32768) u = 163840 u = 10 x 2^-10, about 0.0098. Where the computed |v - q|
// exceeds t = 2^-6, about 0.0156 (more than 0.0098 even before its own rounding, at most u
// relatively), v lies on the same side of q as of x_e, and the lane's answer is leftof's;
// a lane on the path nearer than that leaves the point to the node by node descent. Median
// and vertical lanes compare exactly: their q is a itself.
bool descend(const block* b, float x, float y, int* lt, int* rt) {
    if (!(std::fabs(x) <= 32767.0f && std::fabs(y) <= 32767.0f) || x != std::trunc(x) ||
        y != std::trunc(y))
        return false;
    const float t = 0x1p-6f;
    const v4 X = {x, x, x, x}, Y = {y, y, y, y}, T = {t, t, t, t};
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

const void* makeblocks(const qnode* flat, int count, pool* nodes) {
    // A block holds at most seven nodes: past that many nodes the blocks cannot fit.
    if (static_cast<std::size_t>(count) > 7 * (blockroom / sizeof(block))) return nullptr;
    std::vector<block> v;
    blockfrom(flat, 0, &v);
    if (v.size() * sizeof(block) > blockroom) return nullptr;
    auto* mem = static_cast<char*>(palloc(nodes, sizeof(block) * v.size() + 64));
    mem += (64 - reinterpret_cast<std::uintptr_t>(mem) % 64) % 64;
    std::memcpy(static_cast<void*>(mem), v.data(), sizeof(block) * v.size());
    return mem;
}

bool blockfind(const void* b, float x, float y, int* lt, int* rt) {
    return b && descend(static_cast<const block*>(b), x, y, lt, rt);
}
