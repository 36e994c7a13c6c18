// The SVG picture of a calculation: the frame over the graph's band, one polygon per empty
// child of the search tree, the median cuts, the edges (kept and dropped), the located
// points with their rays and boundary edges, the labels that fit, a title and a legend.
//
// Every coordinate is a graph coordinate; one transform on the drawing's group turns the
// y axis upwards. Texts sit at graph coordinates too and undo the flip locally, so they
// read upright. The file is UTF-8 (the program's own texts are code page 866, but these
// are the document's and never pass through the page).
#include "task/svg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "memory/alloc.h"
#include "platform/cp866.h"
#include "task/crossing.h"
#include "task/geometry.h"
#include "task/svgparts.h"
#include "textmem/stream.h"

using namespace svgpic;

namespace {
std::string pointname(double x, double y) { return "(" + whole(x) + "," + whole(y) + ")"; }

std::string edgename(const list_rebro* e) {
    return pointname(e->a->x, e->a->y) + "–" + pointname(e->b->x, e->b->y);
}

std::string sidename(const list_rebro* e) { return e ? "ребро " + edgename(e) : "край рамки"; }

const char* const css = R"(
text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;fill:#26313b}
.frame{fill:none;stroke:#5d6b78}
.trapezoid,.kf0{stroke:#c3ccd6;stroke-linejoin:round}
.f0,.kf0{fill:#e6f0fb}.f1{fill:#fdf0dd}.f2{fill:#e4f4e6}.f3{fill:#f3e9f7}
.split,.ksplit{stroke:#7f8c99}
.dropped,.kdropped{stroke:#a3a3a3;stroke-linecap:butt}
.edge,.kedge{stroke:#1f3a93;stroke-linecap:round}
.ray,.kray{stroke:#d62728}
.left,.kleft{stroke:#f28e1c;stroke-linecap:round}
.right,.kright{stroke:#2a9d3c;stroke-linecap:round}
.query,.kquery{fill:#d62728;stroke:#ffffff}
.vlabel{fill:#1f3a93}
.qlabel{fill:#b01c1c;font-weight:bold}
.hlabel{fill:#6b7884}
.title{font-weight:bold}
)";

// Line widths and text sizes in hundredths of the frame's larger side, so that the
// picture reads the same whatever the graph's extent.
struct sizes {
    double u, edge, drop, split, trap, border, ray, bound, rquery, wquery, small, title, legend;
};

sizes makesizes(const frame& f, int nedges) {
    double u = std::max(f.x1 - f.x0, f.y1 - f.y0) / 100;
    // The graph's lines grow thinner as the edges grow many (down to 0.4 of their width
    // from 375 edges on), so a dense graph does not turn into one dark blot; the located
    // points' lines are few and keep theirs.
    double k = std::clamp(std::sqrt(60.0 / std::max(nedges, 1)), 0.4, 1.0);
    return {u, 0.3 * k * u, 0.65 * k * u, 0.12 * k * u, 0.06 * k * u, 0.15 * u, 0.2 * u, 0.5 * u,
            0.9 * u, 0.25 * u, 1.7 * u, 2.6 * u, 2.0 * u};
}

// Heights at the frame's left side: the band's bounds and every cut, each where it keeps
// clear of the one below (the band's top is kept in preference to a cut just below it).
// Their boxes go to the fitter; *width gets the widest.
std::vector<label> heightlabels(const frame& f, const std::vector<cut>& cuts, const sizes& z,
                                fitter& fit, double* width) {
    std::vector<double> hs;
    if (f.band) {
        hs.push_back(f.y0);
        hs.push_back(f.y1);
        for (const cut& c : cuts) hs.push_back(c.y);
    }
    std::sort(hs.begin(), hs.end());
    hs.erase(std::unique(hs.begin(), hs.end()), hs.end());
    std::vector<label> v;
    const double x = f.x0 - 0.8 * z.u, room = 1.2 * z.small;
    double lasty = -INFINITY;
    *width = 0;
    for (std::size_t i = 0; i < hs.size(); ++i) {
        bool top = i + 1 == hs.size();
        if (!top && (hs[i] - lasty < room || hs.back() - hs[i] < room)) continue;
        std::string t = "y = " + (hs[i] == std::trunc(hs[i]) ? whole(hs[i]) : num(hs[i]));
        v.push_back({x, hs[i] - 0.35 * z.small, t, "hlabel"});
        double w = textwidth(t, z.small);
        *width = std::max(*width, w);
        fit.taken.push_back({x - w, hs[i] - 0.55 * z.small, x, hs[i] + 0.65 * z.small});
        lasty = hs[i];
    }
    return v;
}

// The legend: a swatch and a word for each kind of mark, in rows as wide as the drawing.
struct key {
    char what;   // 'r' rectangle, 'l' line, 'c' circle
    const char* cls;
    const char* text;
};
const key keys[] = {
    {'r', "kf0", "трапеция"},      {'l', "kedge", "ребро"},
    {'l', "kdropped", "отброшенное ребро"}, {'l', "ksplit", "медиана"},
    {'c', "kquery", "точка"},       {'l', "kray", "луч до границы"},
    {'l', "kleft", "левая граница"}, {'l', "kright", "правая граница"},
};

struct spot {
    const key* k;
    double x, y;   // the swatch's left end and the text's baseline
};

double swatch(const sizes& z) { return 3 * z.legend; }

// Lays the legend out below the box, which grows to hold it.
std::vector<spot> legendrows(box& all, const sizes& z) {
    std::vector<spot> v;
    const double sw = swatch(z), rowwidth = std::max(all.x1 - all.x0, 60 * z.u);
    const double left = all.x0;
    double x = left, y = all.y0 - 2.0 * z.legend;
    for (const key& k : keys) {
        double w = sw + 0.6 * z.legend + textwidth(k.text, z.legend);
        if (x > left && x + w - left > rowwidth) {
            x = left;
            y -= 1.8 * z.legend;
        }
        v.push_back({&k, x, y});
        all.x1 = std::max(all.x1, x + w);
        all.y0 = std::min(all.y0, y - 0.5 * z.legend);
        x += w + 1.5 * z.legend;
    }
    return v;
}

// The document's head: the size (1200 pixels along the longer side), the viewBox, the
// title and the style sheet with the widths of this picture.
void writehead(const box& all, const std::string& title, const sizes& z) {
    const double vw = all.x1 - all.x0, vh = all.y1 - all.y0, px = 1200 / std::max(vw, vh);
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"");
    attr("width", std::round(vw * px));
    attr("height", std::round(vh * px));
    put(" viewBox=\"" + num(all.x0) + " " + num(all.y0) + " " + num(vw) + " " + num(vh) + "\">\n");
    put("<title>Локализация точки методом трапеций</title>\n<desc>" + title + "</desc>\n");
    put("<style type=\"text/css\"><![CDATA[");
    put(css);
    auto width = [](const char* sel, double w) { put(std::string(sel) + "{stroke-width:" + num(w) + "}\n"); };
    width(".frame", z.border);
    width(".trapezoid,.kf0", z.trap);
    width(".split,.ksplit", z.split);
    width(".dropped,.kdropped", z.drop);
    width(".edge,.kedge", z.edge);
    width(".ray,.kray", z.ray);
    width(".left,.kleft,.right,.kright", z.bound);
    width(".query,.kquery", z.wquery);
    put(".dropped,.kdropped{stroke-dasharray:" + num(1.6 * z.u) + "," + num(1.0 * z.u) + "}\n");
    put(".ray,.kray{stroke-dasharray:" + num(1.0 * z.u) + "," + num(0.6 * z.u) + "}\n");
    put(".vlabel,.qlabel,.hlabel{font-size:" + num(z.small) + "px}\n.title{font-size:" +
        num(z.title) + "px}\n.legend{font-size:" + num(z.legend) + "px}\n");
    put("]]></style>\n");
}

void writetraps(const frame& f, const std::vector<region>& traps) {
    for (std::size_t i = 0; i < traps.size(); ++i) {
        const region& t = traps[i];
        double xl0 = side(f, t.l, t.lo, true), xl1 = side(f, t.l, t.hi, true);
        double xr0 = side(f, t.r, t.lo, false), xr1 = side(f, t.r, t.hi, false);
        // Corners from the lower left, counter-clockwise; the fills alternate in the
        // tree's order, which is left to right within a slab.
        put("<polygon class=\"trapezoid f" + std::to_string(i % 4) + "\" points=\"" + num(xl0) +
            "," + num(t.lo) + " " + num(xr0) + "," + num(t.lo) + " " + num(xr1) + "," + num(t.hi) +
            " " + num(xl1) + "," + num(t.hi) + "\"><title>Трапеция: y от " + num(t.lo) + " до " +
            num(t.hi) + "; слева " + sidename(t.l) + ", справа " + sidename(t.r) +
            "</title></polygon>\n");
    }
}

void writelegend(const std::vector<spot>& legend, const sizes& z) {
    const double sw = swatch(z);
    for (const spot& s : legend) {
        double y = s.y + 0.35 * z.legend;   // the middle of the text's lower-case letters
        if (s.k->what == 'r')
            rect(s.k->cls, s.x, y - 0.6 * z.legend, sw, 1.2 * z.legend);
        else if (s.k->what == 'c')
            circle(s.k->cls, s.x + sw / 2, y, z.rquery, "");
        else
            segline(s.k->cls, s.x, y, s.x + sw, y, "");
        puttext(s.x + sw + 0.6 * z.legend, s.y, s.k->text, "legend");
    }
}

// The located points over everything: rays, the boundary edges, the points.
void writepoints(const std::vector<qpoint>& pts, const std::vector<seg>& rays, const sizes& z) {
    for (const seg& r : rays) segline("ray", r.x0, r.y0, r.x1, r.y1, "");
    for (const qpoint& p : pts) {
        const std::string at = pointname(p.x, p.y) + ": ";
        if (p.lt)
            segline("left", p.lt->a->x, p.lt->a->y, p.lt->b->x, p.lt->b->y,
                    "Левая граница точки " + at + edgename(p.lt));
        if (p.rt)
            segline("right", p.rt->a->x, p.rt->a->y, p.rt->b->x, p.rt->b->y,
                    "Правая граница точки " + at + edgename(p.rt));
    }
    for (const qpoint& p : pts)
        circle("query", p.x, p.y, z.rquery,
               "Точка " + pointname(p.x, p.y) + ": слева " + (p.lt ? edgename(p.lt) : "нет ребра") +
                   ", справа " + (p.rt ? edgename(p.rt) : "нет ребра"));
}

// The point where two edges meet, when the input is no planar graph: a ring over it all.
void writemeeting(const char* values, const sizes& z) {
    meeting m = valuesmeeting(values);
    if (m.kind == mk_none) return;
    std::string why = cp866::to_utf8(meetmessage(m));
    put("<circle fill=\"none\" stroke=\"#c2185b\"");
    attr("stroke-width", z.bound);
    attr("cx", static_cast<double>(m.xn) / static_cast<double>(m.d));
    attr("cy", static_cast<double>(m.yn) / static_cast<double>(m.d));
    attr("r", 2.5 * z.rquery);
    put("><title>" + why + "</title></circle>\n");
}
}  // namespace

char* svgpicture(const char* values, const list* text, int rows, long* len) {
    std::vector<dropped> drop = readdropped(values);
    std::vector<qpoint> pts = readpoints(text, rows);
    frame f = makeframe(drop, pts);
    std::vector<region> traps;
    std::vector<cut> cuts;
    if (f.band) walk(root_tree, {f.y0, f.y1, nullptr, nullptr}, f, traps, cuts);
    int nedges = 0;
    for (const list_rebro* e = listreb; e; e = e->next) ++nedges;
    const sizes z = makesizes(f, nedges);

    // The rays: from each point in the band to its boundary edges (or the frame's sides).
    std::vector<seg> rays;
    for (const qpoint& p : pts)
        if (f.band && f.y0 <= p.y && p.y <= f.y1) {
            rays.push_back({side(f, p.lt, p.y, true), p.y, p.x, p.y});
            rays.push_back({p.x, p.y, side(f, p.rt, p.y, false), p.y});
        }

    // Labels keep clear of the lines and the points; the heights come first, then the
    // located points, then the vertices.
    fitter fit;
    fit.size = z.small;
    fit.gap = 0.5 * z.u;
    for (const list_rebro* e = listreb; e; e = e->next)
        fit.segs.push_back({e->a->x, e->a->y, e->b->x, e->b->y});
    for (const dropped& d : drop) fit.segs.push_back({d.x0, d.y0, d.x1, d.y1});
    fit.segs.insert(fit.segs.end(), rays.begin(), rays.end());
    for (const qpoint& p : pts) fit.circs.push_back({p.x, p.y, z.rquery + z.wquery});
    double hwidth = 0;
    std::vector<label> heights = heightlabels(f, cuts, z, fit, &hwidth);
    for (const qpoint& p : pts) fit.place(p.x, p.y, z.rquery, pointname(p.x, p.y), "qlabel");
    for (const list_vershina* v = listver; v; v = v->next)
        fit.place(v->x, v->y, z.edge, pointname(v->x, v->y), "vlabel");

    // The extent of everything drawn, then the title above it and the legend below.
    box all{f.x0 - (hwidth > 0 ? hwidth + 0.8 * z.u : 0), f.y0, f.x1, f.y1};
    auto grow = [&all](double x0, double y0, double x1, double y1) {
        all = {std::min(all.x0, x0), std::min(all.y0, y0), std::max(all.x1, x1), std::max(all.y1, y1)};
    };
    for (const dropped& d : drop)
        grow(std::min(d.x0, d.x1) - z.drop, std::min(d.y0, d.y1) - z.drop,
             std::max(d.x0, d.x1) + z.drop, std::max(d.y0, d.y1) + z.drop);
    const double rq = z.rquery + z.wquery;
    for (const qpoint& p : pts) grow(p.x - rq, p.y - rq, p.x + rq, p.y + rq);
    for (const box& b : fit.taken) grow(b.x0, b.y0, b.x1, b.y1);

    std::string title = "Рёбер: " + std::to_string(nedges);
    if (!drop.empty()) title += " (отброшено: " + std::to_string(drop.size()) + ")";
    title += ", трапеций: " + std::to_string(traps.size()) +
             ", найденных точек: " + std::to_string(pts.size());
    const double titlex = all.x0, titley = all.y1 + 1.2 * z.title;
    grow(all.x0, all.y0, all.x0 + textwidth(title, z.title), titley + z.title);
    std::vector<spot> legend = legendrows(all, z);
    const double pad = 3 * z.u;
    all = {all.x0 - pad, all.y0 - pad, all.x1 + pad, all.y1 + pad};

    doc_start();
    writehead(all, title, z);
    // The flip y -> S - y maps the extent onto itself, so the viewBox reads in graph units.
    put("<g transform=\"matrix(1 0 0 -1 0 " + num(all.y0 + all.y1) + ")\">\n");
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
    for (const label& l : heights) puttext(l.x, l.y, l.text, l.cls, "end");
    for (const label& l : fit.placed) puttext(l.x, l.y, l.text, l.cls);
    puttext(titlex, titley, title, "title");
    writelegend(legend, z);
    put("</g>\n<g>\n");
    writepoints(pts, rays, z);
    writemeeting(values, z);
    put("</g>\n</g>\n</svg>\n");

    return doc_take(len);
}
