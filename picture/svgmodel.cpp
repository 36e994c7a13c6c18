// The picture's model: the edges the graph dropped, the located points of the results
// text, the regions and median cuts of the search tree, and the frame around it all.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

#include "platform/cp866.h"
#include "picture/svgparts.h"
#include "textmem/values.h"

namespace svgpic {
double xat(const list_rebro* e, double y) {
    double ax = e->a->x, ay = e->a->y, bx = e->b->x, by = e->b->y;
    return ax + (y - ay) * (bx - ax) / (by - ay);
}

double side(const frame& f, const list_rebro* e, double y, bool left) {
    return e ? xat(e, y) : left ? f.x0 : f.x1;
}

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

// The points of the reports in the results text: a line that starts with the report's
// heading, then the two whole numbers.
std::vector<qpoint> readpoints(const list* text, int rows) {
    std::vector<qpoint> q;
    const char* head = "Локализация точки"_cp;
    const std::size_t hn = std::strlen(head);
    for (int n = 0; text && n < rows; ++n, text = text->next) {
        char s[79];
        for (int k = 0; k < 78; ++k) s[k] = static_cast<char>(text->dat[k].ch);
        s[78] = 0;
        std::size_t i = 0;
        while (i < 78 && s[i] == ' ') ++i;
        if (std::strncmp(s + i, head, hn) != 0) continue;
        i += hn;
        long v[2];
        int got = 0;
        for (; got < 2; ++got) {
            while (i < 78 && s[i] == ' ') ++i;
            bool neg = i < 78 && s[i] == '-';
            if (neg) ++i;
            if (i >= 78 || s[i] < '0' || s[i] > '9') break;
            long x = 0;
            while (i < 78 && s[i] >= '0' && s[i] <= '9' && x < 100000000) x = x * 10 + (s[i++] - '0');
            v[got] = neg ? -x : x;
        }
        if (got < 2) continue;
        qpoint p{static_cast<float>(v[0]), static_cast<float>(v[1]), nullptr, nullptr};
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        treesearch(root_tree, p.x, p.y, &lt, &rt);
        p.lt = lt;
        p.rt = rt;
        q.push_back(p);
    }
    return q;
}

// Every empty child of the tree is one region; a median node cuts its region at its
// height, an edge node splits it into what lies left and right of its edge.
void walk(const list_knots* k, region g, const frame& f, std::vector<region>& traps,
          std::vector<cut>& cuts) {
    if (!k) {
        traps.push_back(g);
        return;
    }
    if (k->reb) {
        walk(k->left, {g.lo, g.hi, g.l, k->reb}, f, traps, cuts);
        walk(k->right, {g.lo, g.hi, k->reb, g.r}, f, traps, cuts);
        return;
    }
    cuts.push_back({k->y, side(f, g.l, k->y, true), side(f, g.r, k->y, false)});
    walk(k->left, {g.lo, k->y, g.l, g.r}, f, traps, cuts);
    walk(k->right, {k->y, g.hi, g.l, g.r}, f, traps, cuts);
}

// The frame: the graph's band between two sides a margin outside its vertices and the
// dropped edges in the band; without edges, a frame around the dropped edges (or the
// points, when there is nothing else). Located points near the graph, at most half its
// larger side beyond it, are taken in, so they are drawn where they are; any point
// farther cannot shrink the graph to less than half of the frame, and is drawn on its
// border instead.
frame makeframe(const std::vector<dropped>& drop, const std::vector<qpoint>& pts) {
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
        for (const qpoint& p : pts) add(p.x, p.y);
    if (f.x0 > f.x1) f.x0 = f.x1 = 0;
    if (f.y0 > f.y1) f.y0 = f.y1 = 0;
    const double reach = 0.5 * std::max(f.x1 - f.x0, f.y1 - f.y0);
    const frame g = f;
    for (const qpoint& p : pts) {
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

bool inframe(const frame& f, double x, double y) {
    return f.x0 <= x && x <= f.x1 && f.y0 <= y && y <= f.y1;
}
}  // namespace svgpic
