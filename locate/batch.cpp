// zok-locate's queries: the points of a batch located in the order of their rows, then of
// their columns, so that one query after another goes down much the same path of the tree
// and finds it in the caches; the answers kept by the points' own order.
#include <algorithm>
#include <cstdint>

#include "locate/locate.h"
#include "geometry/geometry.h"

namespace {
std::vector<std::uint32_t> keys, tmp, key;
std::vector<std::uint32_t> count(1 << 16);

// The points' indices by key, a two-pass radix sort on 16-bit digits, stable. The key
// holds y above x, each offset to be unsigned, and the index below them.
void byrow(const short* xy, long from, long to) {
    std::size_t n = static_cast<std::size_t>(to - from);
    keys.resize(n);
    tmp.resize(n);
    key.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
        key[i] = static_cast<std::uint32_t>(p[1] + 32768) << 16 | static_cast<std::uint32_t>(p[0] + 32768);
        keys[i] = static_cast<std::uint32_t>(i);
    }
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = 16 * pass;
        std::fill(count.begin(), count.end(), 0u);
        for (std::size_t i = 0; i < n; ++i) ++count[key[keys[i]] >> shift & 0xFFFFu];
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
}  // namespace

void locatebatch(const short* xy, long from, long to, bool inorder, std::vector<list_rebro*>* lt,
                 std::vector<list_rebro*>* rt) {
    std::size_t n = static_cast<std::size_t>(to - from);
    lt->assign(n, nullptr);
    rt->assign(n, nullptr);
    if (inorder || n < 4096) {
        for (std::size_t i = 0; i < n; ++i) {
            const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
            treesearch(root_tree, p[0], p[1], &(*lt)[i], &(*rt)[i]);
        }
        return;
    }
    byrow(xy, from, to);
    for (std::uint32_t i : keys) {
        const short* p = xy + 2 * (static_cast<std::size_t>(from) + i);
        treesearch(root_tree, p[0], p[1], &(*lt)[i], &(*rt)[i]);
    }
}
