// The scene of a calculation read from the model, the tree, the value string and the record
// of what was found: the regions and cuts of the tree, the dropped edges, the located
// points, the graph's extent and the frame.
#include "picture/scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <tuple>

#include "geometry/located.h"
#include "textmem/values.h"

namespace pic {
namespace {
// The edges of the value string read as the preprocessing reads them; those the graph
// leaves out (horizontal ones, and any edge given again after its first time) are kept.
std::vector<dropped> readdropped(const char* values) {
    std::vector<dropped> d;
    if (!values) return d;
    std::set<std::tuple<float, float, float, float>> seen;
    std::vector<int> v = valedges(values);
    for (std::size_t i = 0; i < v.size(); i += 4) {
        float p[4];
        for (int k = 0; k < 4; ++k) p[k] = static_cast<float>(v[i + k]);
        if (p[1] == p[3]) {
            d.push_back({p[0], p[1], p[2], p[3], true});
            continue;
        }
        bool up = p[1] < p[3];
        auto key = up ? std::make_tuple(p[0], p[1], p[2], p[3]) : std::make_tuple(p[2], p[3], p[0], p[1]);
        if (!seen.insert(key).second) d.push_back({p[0], p[1], p[2], p[3], false});
    }
    return d;
}

// Every empty child of the tree is one region; a median node cuts its region at its
// height, an edge node splits it into what lies left and right of its edge.
void walk(const list_knots* k, region g, scene& s) {
    if (!k) {
        s.regions.push_back(g);
        return;
    }
    if (k->reb) {
        walk(k->left, {g.lo, g.hi, g.l, k->reb}, s);
        walk(k->right, {g.lo, g.hi, k->reb, g.r}, s);
        return;
    }
    s.cuts.push_back({k->y, side(s.f, g.l, k->y, true), side(s.f, g.r, k->y, false)});
    walk(k->left, {g.lo, k->y, g.l, g.r}, s);
    walk(k->right, {k->y, g.hi, g.l, g.r}, s);
}

extent graphbox(const std::vector<dropped>& drop) {
    extent b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    auto add = [&b](double x, double y) {
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    };
    for (const list_vershina* v = listver; v; v = v->next) add(v->x, v->y);
    for (const dropped& d : drop) add(d.x0, d.y0), add(d.x1, d.y1);
    if (b.x0 > b.x1) return {0, 0, 10, 10};
    return b;
}

// The frame: the graph's band between two sides a margin outside its vertices and the
// dropped edges in the band; without edges, a frame around the dropped edges (or the
// points, when there is nothing else). Located points near the graph, at most half its
// larger side beyond it, are taken in, so they are drawn where they are; any point
// farther cannot shrink the graph to less than half of the frame, and is drawn on its
// border instead.
frame makeframe(const std::vector<dropped>& drop, const std::vector<point>& pts) {
    frame f{INFINITY, -INFINITY, INFINITY, -INFINITY, listreb != nullptr};
    auto add = [&f](double x, double y) {
        f.x0 = std::min(f.x0, x);
        f.x1 = std::max(f.x1, x);
        if (!f.band) {
            f.y0 = std::min(f.y0, y);
            f.y1 = std::max(f.y1, y);
        }
    };
    if (f.band) {
        f.y0 = bymin;
        f.y1 = bymax;
        for (const list_vershina* v = listver; v; v = v->next) add(v->x, v->y);
    }
    auto inband = [&f](double y) { return !f.band || (f.y0 <= y && y <= f.y1); };
    for (const dropped& d : drop) {
        if (inband(d.y0)) add(d.x0, d.y0);
        if (inband(d.y1)) add(d.x1, d.y1);
    }
    if (f.x0 > f.x1)
        for (const point& p : pts) add(p.x, p.y);
    if (f.x0 > f.x1) f.x0 = f.x1 = 0;
    if (f.y0 > f.y1) f.y0 = f.y1 = 0;
    const double reach = 0.5 * std::max(f.x1 - f.x0, f.y1 - f.y0);
    const frame g = f;
    for (const point& p : pts) {
        bool near = g.x0 - reach <= p.x && p.x <= g.x1 + reach;
        if (f.band ? inband(p.y) && near : near && g.y0 - reach <= p.y && p.y <= g.y1 + reach)
            add(p.x, p.y);
    }
    double big = std::max(f.x1 - f.x0, f.y1 - f.y0);
    if (big <= 0) big = 10;
    double m = 0.06 * big;
    f.x0 -= m;
    f.x1 += m;
    if (!f.band) {
        f.y0 -= m;
        f.y1 += m;
    }
    return f;
}
}  // namespace

scene makescene(const char* values) {
    scene s;
    s.drop = readdropped(values);
    s.box = graphbox(s.drop);
    for (const found& f : foundall())
        s.pts.push_back({static_cast<int>(s.pts.size()) + 1, f.x, f.y, f.lt, f.rt});
    s.f = makeframe(s.drop, s.pts);
    if (s.f.band) walk(root_tree, {s.f.y0, s.f.y1, nullptr, nullptr}, s);
    return s;
}

double xat(const list_rebro* e, double y) {
    double ax = e->a->x, ay = e->a->y, bx = e->b->x, by = e->b->y;
    return ax + (y - ay) * (bx - ax) / (by - ay);
}

double side(const frame& f, const list_rebro* e, double y, bool left) {
    return e ? xat(e, y) : left ? f.x0 : f.x1;
}

bool inside(const region& a, double x, double y) {
    return a.lo <= y && y <= a.hi && (!a.l || x >= xat(a.l, y)) && (!a.r || x <= xat(a.r, y));
}

bool inframe(const frame& f, double x, double y) {
    return f.x0 <= x && x <= f.x1 && f.y0 <= y && y <= f.y1;
}

std::vector<ray> rays(const frame& f, const point& p, double from) {
    std::vector<ray> r;
    if (!f.band || p.y < f.y0 || p.y > f.y1) return r;
    if (p.lt)
        r.push_back({from, xat(p.lt, p.y), p.y, true, true});
    else if (from > f.x0)
        r.push_back({from, f.x0, p.y, true, false});
    if (p.rt)
        r.push_back({from, xat(p.rt, p.y), p.y, false, true});
    else if (from < f.x1)
        r.push_back({from, f.x1, p.y, false, false});
    return r;
}

std::string whole(double v) {
    double t = std::trunc(v);
    if (!std::isfinite(t)) t = 0;
    t += 0.0;   // no "-0"
    char b[40];
    auto r = std::to_chars(b, b + sizeof b, t, std::chars_format::fixed, 0);
    return std::string(b, r.ptr);
}
}  // namespace pic
