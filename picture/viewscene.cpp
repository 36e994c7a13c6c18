// The on-screen picture's scene read from the model: the graph's edges, the median cuts
// across the regions of the search tree, the horizontal edges the graph dropped, and the
// points of the results text with their answers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/cp866.h"
#include "geometry/located.h"
#include "picture/viewparts.h"
#include "textmem/stream.h"

namespace viewpic {
namespace {
// The horizontal edges of the value string, read as the preprocessing reads it. The graph
// drops them, and also any edge given a second time; those repeats lie on an edge that is
// drawn anyway, so only the horizontal ones are of interest to the eye.
std::vector<segment> flat(const char* values) {
    std::vector<segment> d;
    if (!values) return d;
    mreadon(values);
    int cnt = mreadint();
    for (int i = 0; i < cnt && !mreadend(); ++i) {
        double p[4];
        int k = 0;
        for (; k < 4 && !mreadend(); ++k) p[k] = static_cast<float>(mreadint());
        if (k < 4) break;
        if (p[1] == p[3]) d.push_back({p[0], p[1], p[2], p[3], i_drop, d_dashed});
    }
    mreadon(nullptr);
    return d;
}

// A median node cuts its region at its height, from side to side; an edge node parts it
// into what lies left and right of its edge.
void cuts(const list_knots* k, area g, const extent& box, std::vector<segment>& out) {
    if (!k) return;
    if (k->reb) {
        cuts(k->left, {g.lo, g.hi, g.l, k->reb}, box, out);
        cuts(k->right, {g.lo, g.hi, k->reb, g.r}, box, out);
        return;
    }
    double y = k->y;
    out.push_back({g.l ? xat(g.l, y) : box.x0, y, g.r ? xat(g.r, y) : box.x1, y, i_cut, d_dotted});
    cuts(k->left, {g.lo, y, g.l, g.r}, box, out);
    cuts(k->right, {y, g.hi, g.l, g.r}, box, out);
}

}  // namespace

extent graphbox(const char* values) {
    extent b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    auto add = [&b](double x, double y) {
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    };
    for (const list_vershina* v = listver; v; v = v->next) add(v->x, v->y);
    for (const segment& s : flat(values)) add(s.x0, s.y0), add(s.x1, s.y1);
    if (b.x0 > b.x1) return {0, 0, 10, 10};
    return b;
}

std::vector<segment> basescene(const char* values, const extent& box) {
    std::vector<segment> s = flat(values);
    // The cuts reach a little past the graph on a side without an edge.
    double m = 0.04 * std::max({box.x1 - box.x0, box.y1 - box.y0, 1.0});
    cuts(root_tree, {bymin, bymax, nullptr, nullptr}, {box.x0 - m, box.y0, box.x1 + m, box.y1}, s);
    for (const list_rebro* r = listreb; r; r = r->next)
        s.push_back({r->a->x, r->a->y, r->b->x, r->b->y, i_edge, d_solid});
    return s;
}

std::vector<spot> recordspots() {
    std::vector<spot> q;
    for (const found& f : foundall())
        q.push_back({f.x, f.y, static_cast<int>(q.size()) + 1, f.lt, f.rt});
    return q;
}

void answers(const spot& p, std::vector<segment>& segs) {
    // A ray that meets no edge runs on out of the picture, however far it is moved.
    double xl = p.lt ? xat(p.lt, p.y) : p.x - 1e7;
    double xr = p.rt ? xat(p.rt, p.y) : p.x + 1e7;
    segs.push_back({xl, p.y, p.x, p.y, i_ray, d_solid});
    segs.push_back({p.x, p.y, xr, p.y, i_ray, d_solid});
    if (p.lt) segs.push_back({p.lt->a->x, p.lt->a->y, p.lt->b->x, p.lt->b->y, i_left, d_solid});
    if (p.rt) segs.push_back({p.rt->a->x, p.rt->a->y, p.rt->b->x, p.rt->b->y, i_right, d_solid});
}
}  // namespace viewpic
