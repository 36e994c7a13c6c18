// zok-locate's queries: the points of a batch located in the order of a curve that keeps
// neighbours in the plane near each other in the sequence (Morton's), so that one query
// after another goes down much the same path of the tree and finds it in the caches; the
// points and their answers kept in the record of what was found, in the points' own order.
#include <algorithm>
#include <cstdint>

#include "locate/locate.h"
#include "geometry/geometry.h"
#include "geometry/located.h"

namespace {
std::vector<std::uint32_t> keys, tmp, key;
std::vector<std::uint32_t> count(1 << 16);
std::vector<list_rebro*> byid;   // the edges of a tree not built from ranks

// The bits of v spread to the even places of the result.
std::uint32_t spread(std::uint32_t v) {
    v = (v | v << 8) & 0x00FF00FFu;
    v = (v | v << 4) & 0x0F0F0F0Fu;
    v = (v | v << 2) & 0x33333333u;
    return (v | v << 1) & 0x55555555u;
}

// The points' indices by their place on the curve, a two-pass radix sort on 16-bit
// digits, stable.
void bycurve(const short* xy, long from, long to) {
    std::size_t n = static_cast<std::size_t>(to - from);
    keys.resize(n);
    tmp.resize(n);
    key.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
        key[i] = spread(static_cast<std::uint32_t>(p[0] + 32768)) | spread(static_cast<std::uint32_t>(p[1] + 32768)) << 1;
        keys[i] = static_cast<std::uint32_t>(i);
    }
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = 16 * pass;
        std::fill(count.begin(), count.end(), 0u);
        for (std::size_t i = 0; i < n; ++i) ++count[key[i] >> shift & 0xFFFFu];
        std::uint32_t at = 0;
        for (std::uint32_t& c : count) {
            std::uint32_t k = c;
            c = at;
            at += k;
        }
        for (std::size_t i = 0; i < n; ++i) tmp[count[key[keys[i]] >> shift & 0xFFFFu]++] = keys[i];
        keys.swap(tmp);
    }
}

// The point (x, y) and its answers into f: by the ranks where the tree has them.
void find(list_rebro* const* edge, bool blocks, float x, float y, found* f) {
    f->x = x;
    f->y = y;
    if (edge) {
        int l, r;
        rankedfind(root_tree, x, y, &l, &r, blocks);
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
    *n = 0;
    for (list_rebro* r = listreb; r; r = r->next) ++*n;
    if (list_rebro* const* ranked = root_tree ? rankededges(root_tree) : nullptr) return ranked;
    for (list_rebro* r = listreb; r; r = r->next) byid.push_back(r);
    return byid.data();
}

void locatebatch(const short* xy, long from, long to, bool inorder, bool blocks) {
    std::size_t n = static_cast<std::size_t>(to - from);
    foundclear();
    found* f = foundgrow(n);
    list_rebro* const* edge = root_tree ? rankededges(root_tree) : nullptr;
    if (inorder || n < 4096) {
        for (std::size_t i = 0; i < n; ++i) {
            const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
            find(edge, blocks, p[0], p[1], &f[i]);
        }
        return;
    }
    bycurve(xy, from, to);
    for (std::uint32_t i : keys) {
        const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
        find(edge, blocks, p[0], p[1], &f[i]);
    }
}
