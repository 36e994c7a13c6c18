// The layout of the search tree by depth: each subtree's outline (the extent of its boxes
// at every depth below its root) built from its children's, the right child pushed just
// clear of the left one at every depth they share, the parent centred over the two. A lone
// child goes to its side, as if a child of one column stood on the other. A node's row holds
// its branches too, and a folded node's mark of hidden nodes counts as a child's box, so no
// other node stands over a branch and nothing is drawn across a mark.
#include <algorithm>
#include <climits>

#include "picture/tree.h"

namespace treepic {
std::string foldmark(const node& n) { return "+" + std::to_string(n.size - 1); }

namespace {
struct extent {
    int lo, hi;   // columns lo .. hi - 1, relative to the subtree root's box
};
using outline = std::vector<extent>;   // per depth below the root, from the root's own

// How far right of the left outline's origin the right one must start to keep gap clear.
int clearance(const outline& a, const outline& b, int gap) {
    int s = INT_MIN;
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) s = std::max(s, a[k].hi + gap - b[k].lo);
    return s;
}
}  // namespace

layout makelayout(const shape& s, const std::vector<char>& folded, const std::vector<int>& widths,
                  int gap) {
    const std::size_t n = s.nodes.size();
    layout l;
    l.x.assign(n, -1);
    l.w = widths;
    if (n == 0) return l;
    auto shut = [&](std::size_t i) { return i < folded.size() && folded[i]; };
    // Which nodes show: the root, and every child of a node that shows and is not folded.
    std::vector<char> shown(n, 0);
    shown[0] = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const node& d = s.nodes[i];
        if (!shown[i] || shut(i)) continue;
        if (d.left >= 0) shown[static_cast<std::size_t>(d.left)] = 1;
        if (d.right >= 0) shown[static_cast<std::size_t>(d.right)] = 1;
    }
    // Children come after their parents in the nodes' order: backwards, each node's
    // children are laid out before it. off: a node's column relative to its parent's.
    std::vector<outline> out(n);
    std::vector<int> off(n, 0);
    std::vector<extent> span(n, {0, 0});
    const outline phantom{{0, 1}};
    for (std::size_t i = n; i-- > 0;) {
        if (!shown[i]) continue;
        const node& d = s.nodes[i];
        const int w = widths[i];
        int kl = shut(i) ? -1 : d.left, kr = shut(i) ? -1 : d.right;
        outline o;
        if (kl < 0 && kr < 0) {
            o.push_back({0, w});
            if (shut(i) && d.size > 1) {   // the mark under it, centred, and a child's room
                int m = static_cast<int>(foldmark(d).size());
                int c = w / 2 - m / 2;
                o[0] = {std::min(0, c), std::max(w, c + m)};
                o.push_back({c, c + m});
            }
            span[i] = o[0];
            out[i] = std::move(o);
            continue;
        }
        const outline& a = kl >= 0 ? out[static_cast<std::size_t>(kl)] : phantom;
        const outline& b = kr >= 0 ? out[static_cast<std::size_t>(kr)] : phantom;
        const int wa = kl >= 0 ? widths[static_cast<std::size_t>(kl)] : 1;
        const int wb = kr >= 0 ? widths[static_cast<std::size_t>(kr)] : 1;
        // In the left child's columns: the right child's start, both centres, the parent's box.
        const int sb = clearance(a, b, gap);
        const int ca = wa / 2, cb = sb + wb / 2;
        const int px = (ca + cb) / 2 - w / 2;
        o.resize(1 + std::max(kl >= 0 ? a.size() : 0, kr >= 0 ? b.size() : 0), {INT_MAX, INT_MIN});
        // The node's own row holds its box and the branches under it, from centre to centre,
        // so that no neighbour's box stands over them.
        o[0] = {kl >= 0 ? std::min(0, ca - px) : 0, kr >= 0 ? std::max(w, cb - px + 1) : w};
        span[i] = o[0];
        auto take = [&](const outline& c, int shift) {
            for (std::size_t k = 0; k < c.size(); ++k) {
                o[k + 1].lo = std::min(o[k + 1].lo, c[k].lo + shift);
                o[k + 1].hi = std::max(o[k + 1].hi, c[k].hi + shift);
            }
        };
        if (kl >= 0) {
            take(a, -px);
            off[static_cast<std::size_t>(kl)] = -px;
            outline().swap(out[static_cast<std::size_t>(kl)]);
        }
        if (kr >= 0) {
            take(b, sb - px);
            off[static_cast<std::size_t>(kr)] = sb - px;
            outline().swap(out[static_cast<std::size_t>(kr)]);
        }
        out[i] = std::move(o);
    }
    // The columns from the root down, then shifted so that the leftmost box starts at 0.
    int lo = 0, hi = 0;
    for (const extent& e : out[0]) lo = std::min(lo, e.lo), hi = std::max(hi, e.hi);
    l.x[0] = -lo;
    l.width = hi - lo;
    l.lo.assign(n, 0);
    l.hi.assign(n, 0);
    l.rows.assign(static_cast<std::size_t>(s.levels), {});
    for (std::size_t i = 0; i < n; ++i) {
        if (!shown[i]) continue;
        const node& d = s.nodes[i];
        if (i > 0) l.x[i] = l.x[static_cast<std::size_t>(d.parent)] + off[i];
        l.lo[i] = l.x[i] + span[i].lo;
        l.hi[i] = l.x[i] + span[i].hi;
        l.rows[static_cast<std::size_t>(d.depth)].push_back(static_cast<int>(i));
        l.levels = std::max(l.levels, d.depth + 1);
    }
    l.rows.resize(static_cast<std::size_t>(l.levels));
    for (auto& r : l.rows) std::sort(r.begin(), r.end(), [&](int p, int q) { return l.x[static_cast<std::size_t>(p)] < l.x[static_cast<std::size_t>(q)]; });
    return l;
}
}  // namespace treepic
