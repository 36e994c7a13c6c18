// The boundaries of a whole-numbered point by an exact scan of every edge of the loaded
// graph, under the rules of the search and without its tree: the edges over the point's
// height are those with a.y < y <= b.y (the slab below a vertex's height), at the graph's
// lowest height those with a.y <= y < b.y; an edge through the point (or its line through
// it) is on its right; the right boundary is the leftmost edge on or right of the point, the
// left boundary the rightmost edge left of it, edges that meet at the point's height in
// the order just below it (just above at the lowest height). Integer arithmetic only.
#pragma once
#include <utility>

#include "geometry/geometry.h"

namespace brute {
using i64 = long long;

struct line {
    i64 ax, ay, dx, dy;   // the lower end, the run and the rise (> 0)
};

inline line of(const list_rebro* r) {
    return {i64(r->a->x), i64(r->a->y), i64(r->b->x) - i64(r->a->x), i64(r->b->y) - i64(r->a->y)};
}

// The side of (x, y): true on the line or left of it.
inline bool onleft(const line& e, i64 x, i64 y) { return (x - e.ax) * e.dy <= (y - e.ay) * e.dx; }

// e before f from left to right at the height y; ties by the order just below y, or just
// above it where `above`.
inline bool before(const line& e, const line& f, i64 y, bool above) {
    // The abscissae at y are (ax dy + (y - ay) dx) / dy, compared across the denominators.
    i64 ne = e.ax * e.dy + (y - e.ay) * e.dx, nf = f.ax * f.dy + (y - f.ay) * f.dx;
    i64 l = ne * f.dy, r = nf * e.dy;
    if (l != r) return l < r;
    // Just below, the larger run per rise lies left; just above, the smaller.
    i64 se = e.dx * f.dy, sf = f.dx * e.dy;
    return above ? se < sf : se > sf;
}

// The left and the right boundary of (x, y), none where there is no edge on that side.
inline std::pair<const list_rebro*, const list_rebro*> bounds(i64 x, i64 y) {
    const list_rebro* lt = nullptr;
    const list_rebro* rt = nullptr;
    if (!listreb || y < i64(bymin) || y > i64(bymax)) return {lt, rt};
    const bool lowest = y == i64(bymin);
    line lbest{}, rbest{};
    for (const list_rebro* r = listreb; r; r = r->next) {
        line e = of(r);
        bool over = lowest ? e.ay <= y && y < e.ay + e.dy : e.ay < y && y <= e.ay + e.dy;
        if (!over) continue;
        if (onleft(e, x, y)) {
            if (!rt || before(e, rbest, y, lowest)) rt = r, rbest = e;
        } else {
            if (!lt || before(lbest, e, y, lowest)) lt = r, lbest = e;
        }
    }
    return {lt, rt};
}
}  // namespace brute
