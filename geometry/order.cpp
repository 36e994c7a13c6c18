// The left-to-right order of the edges: one sweep from the lowest height up proves that no
// two edges cross, touch other than at a shared end or overlap, and records which edges are
// neighbours at some height; the neighbour relation, sorted topologically, ranks the edges.
//
// Why that is enough: for edges that meet at most in shared ends, lefter compares an end of
// one edge with the line of the other at a height both share, exactly, and so gives their
// true order. Two edges that share a height are joined by a chain of neighbours at that
// height, so every rank order of the neighbour graph agrees with lefter.
#include "geometry/order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "geometry/geometry.h"

namespace {
using i64 = std::int64_t;

struct sedge {   // an edge in whole numbers, a the lower end
    i64 ax, ay, bx, by;
    i64 x0, dx, dy;   // its abscissa at height h is (x0 + h dx) / dy
    const list_rebro* r;   // the edge of the model, none for edges given as numbers
};

std::vector<sedge> es;
// The sweep's working arrays, kept from one sweep to the next.
std::vector<int> starts, ends, first, to, indeg, fillat, queue, byheight;
std::vector<std::uint64_t> byup;
std::vector<std::pair<int, int>> nb;   // (left, right) neighbours at some height
std::vector<int> later;   // edges whose upper end waits for the removals

// The working arrays given back after a sweep of a large graph, whose arrays would stay
// behind unused; the form's graphs keep theirs from one sweep to the next.
void release() {
    if (es.size() <= 4096) return;
    std::vector<sedge>().swap(es);
    for (std::vector<int>* v : {&starts, &ends, &first, &to, &indeg, &fillat, &queue, &later, &byheight})
        std::vector<int>().swap(*v);
    std::vector<std::uint64_t>().swap(byup);
    std::vector<std::pair<int, int>>().swap(nb);
}
i64 sh = 0;        // the sweep's height
bool bad = false;  // the sweep met something that rules the ranking out
int met1 = -1, met2 = -1;   // the first two edges found to meet other than in a shared end

void meets(int i, int j) {
    if (met1 < 0) met1 = i, met2 = j;
    bad = true;
}

// The abscissa of edge e at height sh is X(e) / dy(e), dy > 0.
i64 xnum(const sedge& e) { return e.x0 + sh * e.dx; }

struct probe {   // a point at the sweep's height
    i64 x;
};

// Edges at the sweep's height by abscissa; edges from one point by their direction upwards.
// Equal abscissae elsewhere mean an end on another edge or a crossing; equal directions from
// one point, an overlap: both mark the input.
struct byx {
    using is_transparent = void;
    bool operator()(int i, int j) const {
        if (i == j) return false;
        const sedge& s = es[i];
        const sedge& t = es[j];
        i64 l = xnum(s) * t.dy, r = xnum(t) * s.dy;
        if (l != r) return l < r;
        if (s.ay != sh || t.ay != sh) {
            meets(i, j);
            return i < j;
        }
        i64 dl = s.dx * t.dy, dr = t.dx * s.dy;
        if (dl == dr) {
            meets(i, j);
            return i < j;
        }
        return dl < dr;
    }
    bool operator()(int i, probe p) const { return xnum(es[i]) < p.x * es[i].dy; }
    bool operator()(probe p, int i) const { return p.x * es[i].dy < xnum(es[i]); }
};

i64 orient(i64 ax, i64 ay, i64 bx, i64 by, i64 cx, i64 cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

bool onseg(const sedge& s, i64 cx, i64 cy) {
    return orient(s.ax, s.ay, s.bx, s.by, cx, cy) == 0 && std::min(s.ax, s.bx) <= cx &&
           cx <= std::max(s.ax, s.bx) && s.ay <= cy && cy <= s.by;
}

// The two edges have a common point other than one shared end.
bool meet(const sedge& s, const sedge& t) {
    i64 d1 = orient(s.ax, s.ay, s.bx, s.by, t.ax, t.ay);
    i64 d2 = orient(s.ax, s.ay, s.bx, s.by, t.bx, t.by);
    i64 d3 = orient(t.ax, t.ay, t.bx, t.by, s.ax, s.ay);
    i64 d4 = orient(t.ax, t.ay, t.bx, t.by, s.bx, s.by);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    if (d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return false;   // no end on the other's line
    if (!(onseg(s, t.ax, t.ay) || onseg(s, t.bx, t.by) || onseg(t, s.ax, s.ay) || onseg(t, s.bx, s.by)))
        return false;
    // They touch: fine only at one shared end, and then only if they do not run on together.
    i64 px, py, ox, oy, qx, qy;   // the shared end, the other end of s, the other end of t
    if (s.ax == t.ax && s.ay == t.ay)
        px = s.ax, py = s.ay, ox = s.bx, oy = s.by, qx = t.bx, qy = t.by;
    else if (s.ax == t.bx && s.ay == t.by)
        px = s.ax, py = s.ay, ox = s.bx, oy = s.by, qx = t.ax, qy = t.ay;
    else if (s.bx == t.ax && s.by == t.ay)
        px = s.bx, py = s.by, ox = s.ax, oy = s.ay, qx = t.bx, qy = t.by;
    else if (s.bx == t.bx && s.by == t.by)
        px = s.bx, py = s.by, ox = s.ax, oy = s.ay, qx = t.ax, qy = t.ay;
    else
        return true;
    if (orient(px, py, ox, oy, qx, qy) != 0) return false;
    return (ox - px) * (qx - px) + (oy - py) * (qy - py) > 0;
}

// The status's nodes come from a free list that outlives the sweep: a sweep inserts and
// erases every edge once, and a heap call apiece costs more than the search.
template <typename T>
struct nodes {
    using value_type = T;
    nodes() = default;
    template <typename U>
    nodes(const nodes<U>&) {}
    union slot {
        slot* next;
        alignas(T) unsigned char mem[sizeof(T)];
    };
    static inline slot* spare = nullptr;
    static inline std::vector<slot*> blocks;
    T* allocate(std::size_t n) {
        if (n != 1) return std::allocator<T>().allocate(n);
        if (!spare) {
            constexpr int per = 512;
            slot* b = new slot[per];
            blocks.push_back(b);
            for (int k = 0; k < per; ++k) {
                b[k].next = spare;
                spare = &b[k];
            }
        }
        slot* s = spare;
        spare = s->next;
        return reinterpret_cast<T*>(s->mem);
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) return std::allocator<T>().deallocate(p, n);
        slot* s = reinterpret_cast<slot*>(p);
        s->next = spare;
        spare = s;
    }
    template <typename U>
    bool operator==(const nodes<U>&) const { return true; }
};

bool whole(float v, i64* out) {
    if (!(std::fabs(v) <= 32767.0f) || v != std::trunc(v)) return false;
    *out = static_cast<i64>(v);
    return true;
}
// The sweep over es from the lowest height up, starts[] holding the edges by lower height;
// false when it met two edges that meet other than in a shared end (met1, met2).
bool sweep() {
    const int n = static_cast<int>(es.size());
    for (sedge& e : es) {
        e.dx = e.bx - e.ax;
        e.dy = e.by - e.ay;
        e.x0 = e.ax * e.dy - e.ay * e.dx;
    }
    met1 = met2 = -1;

    // The edges by upper height, ties by index: a counting sort over the heights for a large
    // graph of 16-bit heights, else a sort of (height, index).
    ends.resize(n);
    bool inrange = true;
    for (const sedge& e : es) inrange &= e.by >= -32768 && e.by <= 32767;
    if (n >= 4096 && inrange) {
        byheight.assign(65536, 0);
        for (int i = 0; i < n; ++i) ++byheight[static_cast<std::size_t>(es[i].by + 32768)];
        int at = 0;
        for (int& c : byheight) {
            int k = c;
            c = at;
            at += k;
        }
        for (int i = 0; i < n; ++i) ends[byheight[static_cast<std::size_t>(es[i].by + 32768)]++] = i;
    } else {
        byup.resize(n);   // upper height (offset to be unsigned), edge
        for (int i = 0; i < n; ++i)
            byup[i] = (static_cast<std::uint64_t>(es[i].by + 65536) << 32) | static_cast<std::uint64_t>(i);
        std::sort(byup.begin(), byup.end());
        for (int i = 0; i < n; ++i) ends[i] = static_cast<int>(byup[i] & 0xFFFFFFFFu);
    }

    using status_t = std::set<int, byx, nodes<int>>;
    status_t status;
    std::vector<status_t::iterator> where(n);
    nb.clear();
    later.clear();
    bad = false;
    auto neighbours = [&](int l, int r) {
        if (meet(es[l], es[r])) meets(l, r);
        nb.push_back({l, r});
    };
    // An end at the sweep's height that lies on an edge running through it: that edge comes
    // first by abscissa from the end rightwards. Edges that end at the sweep's height (still
    // in the status while the removals go on) are passed over; after more than a few the end
    // waits for the removals to be done.
    auto near = [&](int owner, bool upper, status_t::iterator from, bool skip) {
        const sedge& o = es[owner];
        i64 x = upper ? o.bx : o.ax;
        int passed = 0;
        for (auto it = from; it != status.end(); ++it) {
            const sedge& e = es[*it];
            if (skip && e.by == sh) {
                if (++passed > 8) return false;
                continue;
            }
            if (xnum(e) == x * (e.by - e.ay)) meets(owner, *it);
            break;
        }
        return true;
    };

    int si = 0, ei = 0;
    while ((si < n || ei < n) && !bad) {
        sh = ei < n ? es[ends[ei]].by : es[starts[si]].ay;
        if (si < n) sh = std::min(sh, es[starts[si]].ay);
        later.clear();
        for (; ei < n && es[ends[ei]].by == sh; ++ei) {
            int e = ends[ei];
            auto it = where[e];
            if (!near(e, true, std::next(it), true)) later.push_back(e);
            auto next = std::next(it);
            if (it != status.begin() && next != status.end()) neighbours(*std::prev(it), *next);
            status.erase(it);
        }
        for (int e : later) near(e, true, status.lower_bound(probe{es[e].bx}), false);
        // The edges from this height, by start and, from one start, left to right: each
        // start is tried once, before any edge from this height is in, and the place found
        // is the hint for all its edges, which go in one after the other just before it.
        int s0 = si;
        for (; si < n && es[starts[si]].ay == sh; ++si) {}
        std::sort(starts.begin() + s0, starts.begin() + si, [](int i, int j) {
            const sedge& a = es[i];
            const sedge& b = es[j];
            if (a.ax != b.ax) return a.ax < b.ax;
            return a.dx * b.dy < b.dx * a.dy;
        });
        for (int k = s0; k < si && !bad;) {
            const sedge& lead = es[starts[k]];
            auto at = status.lower_bound(probe{lead.ax});
            near(starts[k], false, at, false);
            for (; k < si && es[starts[k]].ax == lead.ax && !bad; ++k) {
                int e = starts[k];
                std::size_t before = status.size();
                auto it = status.insert(at, e);
                if (status.size() == before) bad = true;
                if (bad) break;
                where[e] = it;
                if (it != status.begin()) neighbours(*std::prev(it), e);
                if (std::next(it) != status.end()) neighbours(e, *std::next(it));
            }
        }
    }
    return !bad;
}

// Ranks in a topological order of the neighbour graph; a cycle rules the ranking out.
bool ranks(std::vector<int>* rank) {
    const int n = static_cast<int>(es.size());
    first.assign(n + 1, 0);
    to.resize(nb.size());
    indeg.assign(n, 0);
    for (auto [l, r] : nb) ++first[l + 1], ++indeg[r];
    for (int i = 0; i < n; ++i) first[i + 1] += first[i];
    fillat.assign(first.begin(), first.end() - 1);
    for (auto [l, r] : nb) to[fillat[l]++] = r;
    queue.clear();
    for (int i = 0; i < n; ++i)
        if (indeg[i] == 0) queue.push_back(i);
    rank->assign(n, 0);
    for (std::size_t q = 0; q < queue.size(); ++q) {
        int e = queue[q];
        (*rank)[e] = static_cast<int>(q);
        for (int k = first[e]; k < first[e + 1]; ++k)
            if (--indeg[to[k]] == 0) queue.push_back(to[k]);
    }
    if (static_cast<int>(queue.size()) != n) {
        rank->clear();
        return false;
    }
    return true;
}
}  // namespace

bool edgeranks(std::vector<int>* rank) {
    es.clear();
    for (const list_rebro* r = listreb; r; r = r->next) {
        sedge e;
        e.r = r;
        if (!whole(r->a->x, &e.ax) || !whole(r->a->y, &e.ay) || !whole(r->b->x, &e.bx) ||
            !whole(r->b->y, &e.by) || e.ay >= e.by)
            return false;
        es.push_back(e);
    }
    // The edge list runs by lower height, largest first: backwards it gives the starts.
    starts.resize(es.size());
    for (std::size_t i = 0; i < es.size(); ++i) starts[i] = static_cast<int>(es.size() - 1 - i);
    bool ranked = sweep() && ranks(rank);
    release();
    return ranked;
}

bool firstmeet(const int* v, int n, int* i, int* j) {
    es.resize(n);
    starts.resize(n);
    for (int k = 0; k < n; ++k) {
        const int* c = v + 4 * k;
        es[k] = sedge{c[0], c[1], c[2], c[3], 0, 0, 0, nullptr};
        starts[k] = k;
    }
    std::stable_sort(starts.begin(), starts.end(), [](int p, int q) { return es[p].ay < es[q].ay; });
    sweep();
    release();
    *i = met1;
    *j = met2;
    return met1 >= 0;
}
