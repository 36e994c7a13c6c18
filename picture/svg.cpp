// The SVG picture of a calculation: the frame over the graph's band, one polygon per empty
// child of the search tree, the median cuts, the edges (kept and dropped), the located
// points with their rays to both boundaries and their numbers, a title, a legend and a
// table of the points.
//
// The drawing sits in one group whose transform takes graph coordinates to the page's
// pixels (turning the y axis upwards), so its marks keep the graph's own coordinates;
// its line widths are the page's divided by the scale. Texts and labels are outside it,
// in page pixels, so they read the same for a graph of 10 units or of 10,000 and stay
// crisp at any rendering size. The file is UTF-8 (the program's own texts are code page
// 866, but these are the document's and never pass through the page).
#include "picture/svg.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "geometry/crossing.h"
#include "geometry/geometry.h"
#include "picture/scene.h"
#include "picture/svgparts.h"

using namespace svgpic;

namespace {
const double pagewidth = 1200, margin = 24, drawheight = 780;
const double room = 30;     // beside the frame, for the markers of the points outside it
const double reach = 280;   // how far from the drawing a label may go

std::string sidename(const list_rebro* e) { return e ? "ребро " + edgename(e) : "край рамки"; }

std::string heighttext(double h) { return "y = " + (h == std::trunc(h) ? whole(h) : num(h)); }

// The heights worth naming at the frame's left side: the band's bounds and every cut.
std::vector<double> heights(const frame& f, const std::vector<cut>& cuts) {
    std::vector<double> hs;
    if (f.band) {
        hs.push_back(f.y0);
        hs.push_back(f.y1);
        for (const cut& c : cuts) hs.push_back(c.y);
    }
    std::sort(hs.begin(), hs.end());
    hs.erase(std::unique(hs.begin(), hs.end()), hs.end());
    return hs;
}

struct tlabel {
    double x, y;
    std::string s;
    const char* cls;
};

// The heights that keep clear of the one below (the band's top kept in preference to a
// cut just below it), right-aligned left of the frame; their boxes go to the fitter.
std::vector<tlabel> heightlabels(const std::vector<double>& hs, const pagemap& m, double x,
                               const sizes& z, fitter& fit, box* ext) {
    std::vector<tlabel> v;
    const double clear = 1.25 * z.small;
    double last = INFINITY;   // page y of the last label, growing upwards
    for (std::size_t i = 0; i < hs.size(); ++i) {
        const double y = m.Y(hs[i]);
        const bool top = i + 1 == hs.size();
        if (!top && (last - y < clear || y - m.Y(hs.back()) < clear)) continue;
        std::string t = heighttext(hs[i]);
        const double w = textwidth(t, z.small);
        v.push_back({x, y + 0.35 * z.small, t, "hlabel"});
        box b{x - w, y - 0.6 * z.small, x, y + 0.6 * z.small};
        fit_box(fit, b);
        grow(*ext, b);
        last = y;
    }
    return v;
}

void writetraps(const frame& f, const std::vector<region>& traps) {
    for (std::size_t i = 0; i < traps.size(); ++i) {
        const region& t = traps[i];
        double xl0 = side(f, t.l, t.lo, true), xl1 = side(f, t.l, t.hi, true);
        double xr0 = side(f, t.r, t.lo, false), xr1 = side(f, t.r, t.hi, false);
        // Corners from the lower left, counter-clockwise; the fills alternate in the
        // tree's order, which is left to right within a slab.
        const double xy[8] = {xl0, t.lo, xr0, t.lo, xr1, t.hi, xl1, t.hi};
        polygon(("trapezoid f" + std::to_string(i % 4)).c_str(), xy, 4,
                "Трапеция: y от " + num(t.lo) + " до " + num(t.hi) + "; слева " + sidename(t.l) +
                    ", справа " + sidename(t.r));
    }
}
// The point where two edges meet, when the input is no planar graph: a ring over it all,
// in the drawing's graph coordinates, its sizes the page's divided by the scale.
void writemeeting(const char* values, const sizes& z, double s) {
    meeting m = valuesmeeting(values);
    if (m.kind == mk_none) return;
    std::string why = cp866::to_utf8(meetmessage(m));
    put("<circle fill=\"none\" stroke=\"#c2185b\"");
    attr("stroke-width", 2 / s);
    attr("cx", static_cast<double>(m.xn) / static_cast<double>(m.d));
    attr("cy", static_cast<double>(m.yn) / static_cast<double>(m.d));
    attr("r", 2.5 * z.rq / s);
    put("><title>" + why + "</title></circle>\n");
}
}  // namespace

char* svgpicture(const char* values, long* len) {
    const pic::scene sc = pic::makescene(values);
    const std::vector<dropped>& drop = sc.drop;
    const std::vector<point>& pts = sc.pts;
    const frame& f = sc.f;
    const std::vector<region>& traps = sc.regions;
    const std::vector<cut>& cuts = sc.cuts;
    int nedges = 0;
    for (const list_rebro* e = listreb; e; e = e->next) ++nedges;
    const sizes z = makesizes(nedges);

    // The scale: the frame and the dropped edges (which may lie outside the band) as large
    // as the page allows, beside the widest height label.
    double gx0 = f.x0, gx1 = f.x1, gy0 = f.y0, gy1 = f.y1;
    for (const dropped& d : drop) {
        gx0 = std::min({gx0, double(d.x0), double(d.x1)});
        gx1 = std::max({gx1, double(d.x0), double(d.x1)});
        gy0 = std::min({gy0, double(d.y0), double(d.y1)});
        gy1 = std::max({gy1, double(d.y0), double(d.y1)});
    }
    const std::vector<double> hs = heights(f, cuts);
    double hw = 0;
    for (double h : hs) hw = std::max(hw, textwidth(heighttext(h), z.small));
    const double maxw = pagewidth - 2 * margin - (hw > 0 ? hw + 10 : 0) - 2 * room;
    const double s = std::min(maxw / std::max(gx1 - gx0, 1e-9), drawheight / std::max(gy1 - gy0, 1e-9));
    const pagemap m{s, -gx0 * s, gy1 * s};
    const box fr{m.X(f.x0), m.Y(f.y1), m.X(f.x1), m.Y(f.y0)};
    const box drawn{m.X(gx0), m.Y(gy1), m.X(gx1), m.Y(gy0)};
    std::vector<shown> sh = placepoints(f, pts, m);

    // What the labels keep clear of: the lines (which they may cover, under a halo),
    // the points and the labels placed before (which they may not).
    fitter fit;
    fit_start(fit, {drawn.x0 - reach, drawn.y0 - reach, drawn.x1 + reach, drawn.y1 + reach}, 24);
    for (const list_rebro* e = listreb; e; e = e->next)
        fit_seg(fit, {m.X(e->a->x), m.Y(e->a->y), m.X(e->b->x), m.Y(e->b->y)});
    for (const dropped& d : drop) fit_seg(fit, {m.X(d.x0), m.Y(d.y0), m.X(d.x1), m.Y(d.y1)});
    fit_seg(fit, {fr.x0, fr.y0, fr.x1, fr.y0});
    fit_seg(fit, {fr.x1, fr.y0, fr.x1, fr.y1});
    fit_seg(fit, {fr.x0, fr.y1, fr.x1, fr.y1});
    fit_seg(fit, {fr.x0, fr.y0, fr.x0, fr.y1});
    box all = drawn;
    std::vector<circ> objects;   // each point's disc, or its marker's
    for (const shown& q : sh) {
        for (const ray& r : q.rays) fit_seg(fit, {m.X(r.x0), m.Y(r.y), m.X(r.x1), m.Y(r.y)});
        circ c{m.X(q.p.x), m.Y(q.p.y), z.rq + z.wq};
        if (!q.inside) {
            double xy[6];
            farmarker(q, m, z, xy);
            c = {(xy[0] + xy[2] + xy[4]) / 3, (xy[1] + xy[3] + xy[5]) / 3, 1.6 * z.rq};
            grow(all, {xy[0] - 2, xy[1] - 2, xy[0] + 2, xy[1] + 2});
        }
        fit_disc(fit, c);
        objects.push_back(c);
    }
    std::vector<tlabel> hl = heightlabels(hs, m, fr.x0 - 8, z, fit, &all);

    // Every point's number (with its coordinates, outside the frame), then the vertices'
    // coordinates where they fit.
    std::vector<spot> labels;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sh.size(); ++i) {
        const shown& q = sh[i];
        names.push_back(std::to_string(q.p.n));
        if (!q.inside) names.back().append(" ").append(pointname(q.p.x, q.p.y));
        const circ& c = objects[i];
        // The numbers of the points outside stay outside, off the graph.
        labels.push_back(fit_label(fit, c.x, c.y, c.r, textwidth(names.back(), z.label, true), z.label,
                                   q.inside ? nullptr : &fr));
        grow(all, labels.back().b);
    }
    std::vector<tlabel> vl;
    for (const list_vershina* v = listver; v; v = v->next) {
        std::string t = pointname(v->x, v->y);
        box b;
        if (!fit_beside(fit, m.X(v->x), m.Y(v->y), z.edge, textwidth(t, z.small), z.small, &b)) continue;
        vl.push_back({b.x0, b.y1 - 0.2 * z.small, t, "vlabel"});
        grow(all, b);
    }

    // The title above it all, the legend and the table below.
    std::string title = "Рёбер: " + std::to_string(nedges);
    if (!drop.empty()) title += " (отброшено: " + std::to_string(drop.size()) + ")";
    title += ", трапеций: " + std::to_string(traps.size()) +
             ", найденных точек: " + std::to_string(pts.size());
    const double left = all.x0, titley = all.y0 - 0.9 * z.title;
    grow(all, {left, titley - z.title, left + textwidth(title, z.title, true), titley});
    const double width = std::max(all.x1 - left, pagewidth - 2 * margin);
    box lg, tb;
    legend(left, all.y1 + 1.2 * z.legend, width, z, false, &lg);
    table(sh, left, lg.y1 + 1.2 * z.legend, width, z, false, &tb);
    grow(all, lg);
    grow(all, tb);
    all = {all.x0 - margin, all.y0 - margin, all.x1 + margin, all.y1 + margin};
    all.x1 = std::max(all.x1, all.x0 + pagewidth);
    all.x1 = all.x0 + std::ceil(all.x1 - all.x0);
    all.y1 = all.y0 + std::ceil(all.y1 - all.y0);

    doc_start();
    writehead(all, title, z, m);
    put("<g class=\"drawing\" transform=\"matrix(" + num(s) + " 0 0 " + num(-s) + " " + num(m.tx) + " " +
        num(m.ty) + ")\">\n");
    put("<rect fill=\"#ffffff\"");
    attr("x", f.x0);
    attr("y", f.y0);
    attr("width", f.x1 - f.x0);
    attr("height", f.y1 - f.y0);
    put("/>\n<g>\n");
    writetraps(f, traps);
    put("</g>\n<g>\n");
    for (const cut& c : cuts) segline("split", c.x0, c.y, c.x1, c.y, "Медиана: y = " + num(c.y));
    put("</g>\n<g>\n");
    // Dropped edges lie under the kept ones: a repeated edge shows as a dashed border.
    for (const dropped& d : drop)
        segline("dropped", d.x0, d.y0, d.x1, d.y1,
                std::string(d.horizontal ? "Горизонтальное ребро " : "Повтор ребра ") +
                    pointname(d.x0, d.y0) + "–" + pointname(d.x1, d.y1) + " не входит в граф");
    put("</g>\n");
    rect("frame", f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0);
    put("<g>\n");
    for (const list_rebro* e = listreb; e; e = e->next)
        segline("edge", e->a->x, e->a->y, e->b->x, e->b->y, "Ребро " + edgename(e));
    put("</g>\n<g>\n");
    for (const shown& q : sh) writepoint(q, m, z);
    writemeeting(values, z, s);
    put("</g>\n</g>\n<g>\n");
    for (const shown& q : sh)
        if (!q.inside) writefar(q, m, z);
    for (std::size_t i = 0; i < sh.size(); ++i) writelabel(names[i], labels[i], z);
    for (const tlabel& t : vl) puttext(t.x, t.y, t.s, t.cls);
    for (const tlabel& t : hl) puttext(t.x, t.y, t.s, t.cls, "end");
    puttext(left, titley, title, "title");
    legend(left, lg.y0, width, z, true, &lg);
    table(sh, left, tb.y0, width, z, true, &tb);
    put("</g>\n</svg>\n");
    return doc_take(len);
}
