// The on-screen picture's scene read from the model: the graph's edges, the median cuts
// across the regions of the search tree, the horizontal edges the graph dropped, and the
// points of the results text with their answers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/cp866.h"
#include "picture/viewparts.h"
#include "textmem/values.h"

namespace viewpic {
namespace {
// The horizontal edges of the value string, read as the preprocessing reads it. The graph
// drops them, and also any edge given a second time; those repeats lie on an edge that is
// drawn anyway, so only the horizontal ones are of interest to the eye.
std::vector<segment> flat(const char* values) {
    std::vector<segment> d;
    if (!values) return d;
    std::vector<int> v = valedges(values);
    for (std::size_t i = 0; i < v.size(); i += 4) {
        double p[4];
        for (int k = 0; k < 4; ++k) p[k] = static_cast<float>(v[i + k]);
        if (p[1] == p[3]) d.push_back({p[0], p[1], p[2], p[3], i_drop, d_dashed});
    }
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

// The two whole numbers after the report's heading on a line of the results text.
bool reportline(const list* l, long* v) {
    static const char* const head = "Локализация точки"_cp;
    static const std::size_t hn = std::strlen(head);
    char s[79];
    for (int k = 0; k < 78; ++k) s[k] = static_cast<char>(l->dat[k].ch);
    s[78] = 0;
    std::size_t i = std::strspn(s, " ");
    if (std::strncmp(s + i, head, hn) != 0) return false;
    i += hn;
    for (int got = 0; got < 2; ++got) {
        i += std::strspn(s + i, " ");
        bool neg = s[i] == '-';
        if (neg) ++i;
        if (s[i] < '0' || s[i] > '9') return false;
        long x = 0;
        for (; s[i] >= '0' && s[i] <= '9'; ++i) x = std::min(x * 10 + (s[i] - '0'), 100000000L);
        v[got] = neg ? -x : x;
    }
    return true;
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

std::vector<spot> readspots(const list* text, int rows) {
    std::vector<spot> q;
    for (int n = 0; text && n < rows; ++n, text = text->next) {
        long v[2];
        if (!reportline(text, v)) continue;
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        treesearch(root_tree, static_cast<float>(v[0]), static_cast<float>(v[1]), &lt, &rt);
        q.push_back({static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<int>(q.size()) + 1, lt, rt});
    }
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
