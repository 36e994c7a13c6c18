// Random non-crossing edge sets with whole-number coordinates, for the search check and
// the benchmark: edges of a sweep triangulation of random points, and random short
// segments kept only when they touch no segment kept before.
#pragma once
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct seg {
    int x0, y0, x1, y1;
};

inline long long orient(long long ax, long long ay, long long bx, long long by, long long cx,
                        long long cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// c lies on the segment a-b (collinear and within its box).
inline bool onseg(long long ax, long long ay, long long bx, long long by, long long cx,
                  long long cy) {
    return orient(ax, ay, bx, by, cx, cy) == 0 && std::min(ax, bx) <= cx &&
           cx <= std::max(ax, bx) && std::min(ay, by) <= cy && cy <= std::max(ay, by);
}

// The two segments have a point in common.
inline bool touch(const seg& s, const seg& t) {
    long long d1 = orient(s.x0, s.y0, s.x1, s.y1, t.x0, t.y0);
    long long d2 = orient(s.x0, s.y0, s.x1, s.y1, t.x1, t.y1);
    long long d3 = orient(t.x0, t.y0, t.x1, t.y1, s.x0, s.y0);
    long long d4 = orient(t.x0, t.y0, t.x1, t.y1, s.x1, s.y1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return onseg(s.x0, s.y0, s.x1, s.y1, t.x0, t.y0) || onseg(s.x0, s.y0, s.x1, s.y1, t.x1, t.y1) ||
           onseg(t.x0, t.y0, t.x1, t.y1, s.x0, s.y0) || onseg(t.x0, t.y0, t.x1, t.y1, s.x1, s.y1);
}

// The two segments meet nowhere but, at most, in one shared end.
inline bool planar_pair(const seg& s, const seg& t) {
    if (!touch(s, t)) return true;
    auto same = [](int ax, int ay, int bx, int by) { return ax == bx && ay == by; };
    int sx = 0, sy = 0;
    bool shared = false;
    if (same(s.x0, s.y0, t.x0, t.y0) || same(s.x0, s.y0, t.x1, t.y1)) {
        sx = s.x0, sy = s.y0, shared = true;
    } else if (same(s.x1, s.y1, t.x0, t.y0) || same(s.x1, s.y1, t.x1, t.y1)) {
        sx = s.x1, sy = s.y1, shared = true;
    }
    if (!shared) return false;
    // A shared end is their only common point unless they are collinear and overlap.
    int ox = s.x0 == sx && s.y0 == sy ? s.x1 : s.x0, oy = s.x0 == sx && s.y0 == sy ? s.y1 : s.y0;
    int px = t.x0 == sx && t.y0 == sy ? t.x1 : t.x0, py = t.x0 == sx && t.y0 == sy ? t.y1 : t.y0;
    if (orient(sx, sy, ox, oy, px, py) != 0) return true;
    return (static_cast<long long>(ox - sx) * (px - sx) + static_cast<long long>(oy - sy) * (py - sy)) < 0;
}

// Edges of a triangulation of npts random points in 0..range-1, built by a sweep from the
// left: each new point is joined to every hull vertex it sees strictly (a hull vertex in
// line with it and a neighbour is passed over, so no edge runs through a point). Then a
// random selection of at most maxedges of them, each in a random direction.
inline std::vector<seg> triangulation(std::mt19937& g, int npts, int range, int maxedges) {
    std::uniform_int_distribution<int> c(0, range - 1);
    std::set<std::pair<int, int>> ps;
    while (static_cast<int>(ps.size()) < npts) ps.insert({c(g), c(g)});
    std::vector<std::pair<int, int>> p(ps.begin(), ps.end());   // by x, then y
    std::set<std::pair<int, int>> e;
    auto cr = [&](int a, int b, int q) {
        return orient(p[a].first, p[a].second, p[b].first, p[b].second, p[q].first, p[q].second);
    };
    std::vector<int> up{0}, lo{0};
    for (int i = 1; i < static_cast<int>(p.size()); ++i) {
        e.insert({i - 1, i});
        while (up.size() >= 2) {
            long long o = cr(up[up.size() - 2], up.back(), i);
            if (o < 0) break;
            if (o > 0) e.insert({up[up.size() - 2], i});
            up.pop_back();
        }
        up.push_back(i);
        while (lo.size() >= 2) {
            long long o = cr(lo[lo.size() - 2], lo.back(), i);
            if (o > 0) break;
            if (o < 0) e.insert({lo[lo.size() - 2], i});
            lo.pop_back();
        }
        lo.push_back(i);
    }
    std::vector<seg> out;
    for (auto [a, b] : e) {
        if (g() & 1) std::swap(a, b);
        out.push_back({p[a].first, p[a].second, p[b].first, p[b].second});
    }
    std::shuffle(out.begin(), out.end(), g);
    if (static_cast<int>(out.size()) > maxedges) out.resize(maxedges);
    return out;
}

// n random segments no longer than maxlen in each direction, each touching none of the
// others (tries a bounded number of candidates, so it may give fewer).
inline std::vector<seg> segments(std::mt19937& g, int n, int range, int maxlen) {
    std::uniform_int_distribution<int> c(0, range - 1), d(-maxlen, maxlen);
    std::vector<seg> out;
    for (int tries = 0; static_cast<int>(out.size()) < n && tries < 200 * n; ++tries) {
        seg s{c(g), c(g), 0, 0};
        s.x1 = std::clamp(s.x0 + d(g), 0, range - 1);
        s.y1 = std::clamp(s.y0 + d(g), 0, range - 1);
        if (s.x0 == s.x1 && s.y0 == s.y1) continue;
        bool ok = true;
        for (const seg& t : out)
            if (touch(s, t)) {
                ok = false;
                break;
            }
        if (ok) out.push_back(s);
    }
    return out;
}

// The value string of an edge set: the count, then start X, start Y, end X, end Y of
// each edge, each value followed by the separator 0x01.
inline std::string valuestring(const std::vector<seg>& es) {
    std::string s = std::to_string(es.size()) + '\1';
    for (const seg& e : es)
        for (int v : {e.x0, e.y0, e.x1, e.y1}) s += std::to_string(v) + '\1';
    return s;
}

// Edges of a triangulated jittered grid of cols x rows points spread over 0..range-1: each
// point moved by less than a fifth of the spacing (so every cell stays convex), the cells
// cut by a random diagonal; short edges, as a Delaunay triangulation of evenly spread
// points has. Then a random selection of at most maxedges of them, each in a random
// direction.
inline std::vector<seg> gridmesh(std::mt19937& g, int cols, int rows, int range, int maxedges) {
    int step = (range - 1) / std::max(cols, rows);
    int jit = std::max(0, step / 5 - 1);
    std::uniform_int_distribution<int> j(-jit, jit);
    std::vector<std::pair<int, int>> p;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            p.push_back({step / 2 + c * step + j(g), step / 2 + r * step + j(g)});
    auto at = [&](int c, int r) { return p[static_cast<std::size_t>(c) * rows + r]; };
    std::vector<seg> out;
    auto add = [&](std::pair<int, int> a, std::pair<int, int> b) {
        if (g() & 1) std::swap(a, b);
        out.push_back({a.first, a.second, b.first, b.second});
    };
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            if (c + 1 < cols) add(at(c, r), at(c + 1, r));
            if (r + 1 < rows) add(at(c, r), at(c, r + 1));
            if (c + 1 < cols && r + 1 < rows) {
                if (g() & 1)
                    add(at(c, r), at(c + 1, r + 1));
                else
                    add(at(c + 1, r), at(c, r + 1));
            }
        }
    std::shuffle(out.begin(), out.end(), g);
    if (static_cast<int>(out.size()) > maxedges) out.resize(maxedges);
    return out;
}
