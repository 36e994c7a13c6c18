// zok-locate's queries: the points of a slice located in the order of a curve that keeps
// neighbours in the plane near each other in the sequence (Morton's), so that one query
// after another goes down much the same path of the tree and finds it in the caches; the
// points and their answers kept in the record of what was found, in the points' own order.
#include <algorithm>
#include <cstdint>

#include "locate/locate.h"
#include "geometry/geometry.h"
#include "geometry/located.h"
#include "geometry/order.h"

namespace {
std::vector<list_rebro*> byid;   // the edges of a tree not built from ranks
sorter mine;                     // locatebatch's

// The bits of v spread to the even places of the result.
std::uint32_t spread(std::uint32_t v) {
    v = (v | v << 8) & 0x00FF00FFu;
    v = (v | v << 4) & 0x0F0F0F0Fu;
    v = (v | v << 2) & 0x33333333u;
    return (v | v << 1) & 0x55555555u;
}

// The points' indices by their place on the curve, a two-pass radix sort on 16-bit
// digits, stable.
void bycurve(sorter* s, const short* xy, long from, long to) {
    std::size_t n = static_cast<std::size_t>(to - from);
    s->keys.resize(n);
    s->tmp.resize(n);
    s->key.resize(n);
    s->count.resize(1 << 16);
    for (std::size_t i = 0; i < n; ++i) {
        const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
        s->key[i] = spread(static_cast<std::uint32_t>(p[0] + 32768)) | spread(static_cast<std::uint32_t>(p[1] + 32768)) << 1;
        s->keys[i] = static_cast<std::uint32_t>(i);
    }
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = 16 * pass;
        std::fill(s->count.begin(), s->count.end(), 0u);
        for (std::size_t i = 0; i < n; ++i) ++s->count[s->key[i] >> shift & 0xFFFFu];
        std::uint32_t at = 0;
        for (std::uint32_t& c : s->count) {
            std::uint32_t k = c;
            c = at;
            at += k;
        }
        for (std::size_t i = 0; i < n; ++i) s->tmp[s->count[s->key[s->keys[i]] >> shift & 0xFFFFu]++] = s->keys[i];
        s->keys.swap(s->tmp);
    }
}

// The point (x, y) and its answers into f: by the ranks where the tree has them.
void find(list_rebro* const* edge, float x, float y, found* f) {
    f->x = x;
    f->y = y;
    if (edge) {
        int l, r;
        rankedfind(root_tree, x, y, &l, &r);
        f->lt = l < 0 ? nullptr : edge[l];
        f->rt = r < 0 ? nullptr : edge[r];
        return;
    }
    list_rebro* lt = nullptr;
    list_rebro* rt = nullptr;
    fastsearch(root_tree, x, y, &lt, &rt);
    f->lt = lt;
    f->rt = rt;
}
}  // namespace

list_rebro* const* edgenumbers(int* n) {
    byid.clear();
    // A tree built from ranks gives every edge of the graph a rank, and knows their count:
    // the list is not walked (10^5 edges lie all over memory, a miss each).
    if (list_rebro* const* ranked = root_tree ? rankededges(root_tree) : nullptr) {
        descent(root_tree, n);
        return ranked;
    }
    for (list_rebro* r = listreb; r; r = r->next) byid.push_back(r);
    *n = static_cast<int>(byid.size());
    return byid.data();
}

void locateslice(sorter* s, const short* xy, long from, long to, found* f, bool inorder) {
    std::size_t n = static_cast<std::size_t>(to - from);
    list_rebro* const* edge = root_tree ? rankededges(root_tree) : nullptr;
    if (inorder || n < 4096) {
        for (std::size_t i = 0; i < n; ++i) {
            const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
            find(edge, p[0], p[1], &f[i]);
        }
        return;
    }
    bycurve(s, xy, from, to);
    // In the curve's order the points and their rooms in the record are anywhere in the
    // batch: those a few points on are asked for now, while this one goes down the tree.
    constexpr std::size_t ahead = 8;
    const std::uint32_t* k = s->keys.data();
    for (std::size_t j = 0; j < n; ++j) {
        if (j + ahead < n) {
            __builtin_prefetch(xy + 2 * (static_cast<std::size_t>(from) + k[j + ahead]));
            __builtin_prefetch(&f[k[j + ahead]], 1);
        }
        const std::uint32_t i = k[j];
        const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
        find(edge, p[0], p[1], &f[i]);
    }
}

std::uint32_t curvecell(const short* p) {
    return (spread(static_cast<std::uint32_t>(p[0] + 32768)) | spread(static_cast<std::uint32_t>(p[1] + 32768)) << 1) >> 20;
}

void locateorder(const short* xy, long from, const std::uint32_t* order, long a, long b, found* f) {
    list_rebro* const* edge = root_tree ? rankededges(root_tree) : nullptr;
    constexpr long ahead = 8;
    for (long j = a; j < b; ++j) {
        if (j + ahead < b) {
            __builtin_prefetch(xy + 2 * (from + order[j + ahead]));
            __builtin_prefetch(&f[order[j + ahead]], 1);
        }
        const std::uint32_t i = order[j];
        const short* p = xy + 2 * (from + i);
        find(edge, p[0], p[1], &f[i]);
    }
}

void locatebatch(const short* xy, long from, long to, bool inorder) {
    foundclear();
    found* f = foundgrow(static_cast<std::size_t>(to - from));
    locateslice(&mine, xy, from, to, f, inorder);
}
