// The located points as the picture draws them: each where it lies or, outside the frame,
// on its border as a marker pointing towards it; its rays to its two boundaries, each
// ending in a mark on the edge it names; its number, beside it or on a leader line.
#include <algorithm>
#include <cmath>

#include "picture/svgparts.h"

namespace svgpic {
std::vector<shown> placepoints(const frame& f, const std::vector<point>& pts, const pagemap& m) {
    std::vector<shown> v;
    v.reserve(pts.size());
    for (const point& p : pts) {
        shown q{p, inframe(f, p.x, p.y), std::clamp<double>(p.x, f.x0, f.x1), std::clamp<double>(p.y, f.y0, f.y1),
                0, 0, {}};
        const bool beside = (f.x0 <= p.x && p.x <= f.x1) || (f.y0 <= p.y && p.y <= f.y1);
        if (!q.inside && !beside) {
            // Off a corner: where the line from the frame's middle to the point leaves
            // the frame, so that far points in different directions keep apart.
            const double cx = (f.x0 + f.x1) / 2, cy = (f.y0 + f.y1) / 2, dx = p.x - cx, dy = p.y - cy;
            const double t = std::min(((dx > 0 ? f.x1 : f.x0) - cx) / dx, ((dy > 0 ? f.y1 : f.y0) - cy) / dy);
            q.bx = std::clamp(cx + t * dx, f.x0, f.x1);
            q.by = std::clamp(cy + t * dy, f.y0, f.y1);
        }
        if (!q.inside) {
            double dx = m.X(p.x) - m.X(q.bx), dy = m.Y(p.y) - m.Y(q.by), d = std::hypot(dx, dy);
            q.ux = dx / d;
            q.uy = dy / d;
        }
        q.rays = pic::rays(f, p, q.bx);
        v.push_back(q);
    }
    return v;
}

std::string answer(const list_rebro* e) { return e ? "ребро " + edgename(e) : "отсутствует"; }

namespace {
std::string pointtitle(const shown& q) {
    return "Точка " + std::to_string(q.p.n) + " " + pointname(q.p.x, q.p.y) +
           (q.inside ? "" : ", вне рамки") + ": левая граница — " + answer(q.p.lt) +
           "; правая граница — " + answer(q.p.rt);
}
}  // namespace

// Inside the drawing's group, in graph coordinates: the sizes are the page's, divided by
// its scale.
void writepoint(const shown& q, const pagemap& m, const sizes& z) {
    put("<g class=\"point\" id=\"p" + std::to_string(q.p.n) + "\"><title>" + pointtitle(q) + "</title>\n");
    for (const ray& r : q.rays)
        segline(r.edge ? (r.left ? "left" : "right") : (r.left ? "lnone" : "rnone"), r.x0, r.y, r.x1, r.y, "");
    for (const ray& r : q.rays)
        if (r.edge)
            circle(r.left ? "lmark" : "rmark", r.x1, r.y, z.mark / m.s,
                   "Точка " + std::to_string(q.p.n) + ": " + (r.left ? "левая" : "правая") + " граница — " +
                       answer(r.left ? q.p.lt : q.p.rt));
    if (q.inside) circle("query", q.p.x, q.p.y, z.rq / m.s, "");
    put("</g>\n");
}

void farmarker(const shown& q, const pagemap& m, const sizes& z, double* xy) {
    const double bx = m.X(q.bx), by = m.Y(q.by), l = 2.4 * z.rq, w = 1.1 * z.rq;
    xy[0] = bx + q.ux * l;
    xy[1] = by + q.uy * l;
    xy[2] = bx - q.ux * 0.3 * z.rq - q.uy * w;
    xy[3] = by - q.uy * 0.3 * z.rq + q.ux * w;
    xy[4] = bx - q.ux * 0.3 * z.rq + q.uy * w;
    xy[5] = by - q.uy * 0.3 * z.rq - q.ux * w;
}

// On the page, over the drawing.
void writefar(const shown& q, const pagemap& m, const sizes& z) {
    double xy[6];
    farmarker(q, m, z, xy);
    polygon("far", xy, 3, pointtitle(q));
}

void writelabel(const std::string& text, const spot& s, const sizes& z) {
    if (s.leader) segline("leader", s.line.x0, s.line.y0, s.line.x1, s.line.y1, "");
    // The baseline a fifth of the size above the box's foot, for the parentheses.
    const double x = s.b.x0, y = s.b.y1 - 0.2 * z.label;
    puttext(x, y, text, "halo");
    puttext(x, y, text, "qlabel");
}
}  // namespace svgpic
