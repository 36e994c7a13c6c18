// The page around the drawing: the sizes of lines and texts in pixels, the document's
// head and style sheet, the legend and the table of the located points.
#include <algorithm>
#include <cmath>

#include "picture/svgparts.h"

namespace svgpic {
// The graph's lines grow thinner as the edges grow many (down to 0.45 of their width from
// 300 edges on), so a dense graph does not turn into one dark blot; the located points'
// lines are few and keep theirs.
sizes makesizes(int nedges) {
    double k = std::clamp(std::sqrt(60.0 / std::max(nedges, 1)), 0.45, 1.0);
    sizes z{};
    z.edge = 2.6 * k;
    z.drop = 4.5 * k;
    z.split = 1.2 * k;
    z.trap = 0.6 * k;
    z.border = 1.5;
    z.ray = 2.2;
    z.mark = 4.2;
    z.rq = 6;
    z.wq = 1.8;
    z.leader = 1.1;
    z.small = 12;
    z.label = 14;
    z.title = 19;
    z.legend = 14;
    z.table = 13;
    return z;
}

namespace {
const char* const css = R"(
text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;fill:#26313b}
.paper{fill:#ffffff}
.frame{fill:none;stroke:#5d6b78}
.trapezoid,.kf0{stroke:#c3ccd6;stroke-linejoin:round}
.f0,.kf0{fill:#e6f0fb}.f1{fill:#fdf0dd}.f2{fill:#e4f4e6}.f3{fill:#f3e9f7}
.split,.ksplit{stroke:#7f8c99}
.dropped,.kdropped{stroke:#a3a3a3;stroke-linecap:butt}
.edge,.kedge{stroke:#1f3a93;stroke-linecap:round}
.left,.kleft{stroke:#e07800}
.right,.kright{stroke:#13913a}
.lnone,.klnone{stroke:#e07800}
.rnone,.krnone{stroke:#13913a}
.lmark,.klmark{fill:#e07800;stroke:#ffffff}
.rmark,.krmark{fill:#13913a;stroke:#ffffff}
.query,.kquery,.far,.kfar{fill:#d62728;stroke:#ffffff;stroke-linejoin:round}
.leader{stroke:#b01c1c}
.halo{fill:#ffffff;stroke:#ffffff;stroke-linejoin:round}
.qlabel{fill:#b01c1c}
.qlabel,.halo,.title,.caption,.thead{font-weight:bold}
.vlabel{fill:#1f3a93}
.hlabel{fill:#6b7884}
.tnone,.note{fill:#6b7884}
)";

void width(const char* sel, double w) { put(std::string(sel) + "{stroke-width:" + num(w) + "}\n"); }
void dashes(const char* sel, double a, double b) {
    put(std::string(sel) + "{stroke-dasharray:" + num(a) + "," + num(b) + "}\n");
}
void font(const char* sel, double px) { put(std::string(sel) + "{font-size:" + num(px) + "px}\n"); }
double swatchlen(const sizes& z) { return 3 * z.legend; }
}  // namespace

// The size is the page's, in pixels; the drawing's group scales graph units to them, so
// its widths are the page's divided by the scale, and the legend's are the page's.
void writehead(const box& all, const std::string& title, const sizes& z, const pagemap& m) {
    const double vw = all.x1 - all.x0, vh = all.y1 - all.y0, s = m.s;
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"");
    attr("width", vw);
    attr("height", vh);
    put(" viewBox=\"" + num(all.x0) + " " + num(all.y0) + " " + num(vw) + " " + num(vh) + "\">\n");
    put("<title>Локализация точки методом трапеций</title>\n<desc>" + title + "</desc>\n");
    put("<style type=\"text/css\"><![CDATA[");
    put(css);
    width(".frame", z.border / s);
    width(".trapezoid", z.trap / s);
    width(".split", z.split / s);
    width(".dropped", z.drop / s);
    width(".edge", z.edge / s);
    width(".left,.right", z.ray / s);
    width(".lnone,.rnone", 0.7 * z.ray / s);
    width(".lmark,.rmark,.query", z.wq / s);
    dashes(".dropped", 2.8 * z.drop / s, 1.8 * z.drop / s);
    dashes(".lnone,.rnone", 5 / s, 4 / s);
    width(".kf0", z.trap);
    width(".ksplit", z.split);
    width(".kdropped", z.drop);
    width(".kedge", z.edge);
    width(".kleft,.kright", z.ray);
    width(".klnone,.krnone", 0.7 * z.ray);
    width(".klmark,.krmark,.kquery,.kfar,.far", z.wq);
    width(".leader", z.leader);
    width(".halo", 4);
    // The swatches' dashes fit their length, so that each ends in a whole dash.
    const double sw = swatchlen(z), half = sw / 2 - 1;
    dashes(".kdropped", sw / 4.28, 0.64 * sw / 4.28);
    dashes(".klnone,.krnone", half / 5, half / 5);
    font(".vlabel,.hlabel", z.small);
    font(".qlabel,.halo", z.label);
    font(".title", z.title);
    font(".legend,.caption", z.legend);
    font(".tcell,.thead,.tnone,.note", z.table);
    put("]]></style>\n");
    rect("paper", all.x0, all.y0, vw, vh);
}

namespace {
// A swatch and a word for each kind of mark.
struct key {
    // 'r' rectangle, 'l' line, 'c' circle, 'f' marker, 'L' / 'R' a ray and its mark,
    // 'N' the two rays that find no boundary
    char what;
    const char* cls;
    const char* text;
};
const key keys[] = {
    {'r', "kf0", "трапеция"},
    {'l', "kedge", "ребро"},
    {'l', "kdropped", "отброшенное ребро"},
    {'l', "ksplit", "медиана"},
    {'c', "kquery", "точка и её номер"},
    {'f', "kfar", "точка вне рамки: знак на краю в её сторону"},
    {'L', "kleft", "луч к левой границе"},
    {'R', "kright", "луч к правой границе"},
    {'N', "klnone", "границы нет: луч до края рамки"},
};

void swatch(const key& k, double x, double y, double w, const sizes& z) {
    const double h = z.legend;
    switch (k.what) {
    case 'r': rect(k.cls, x, y - 0.6 * h, w, 1.2 * h); break;
    case 'c': circle(k.cls, x + w / 2, y, z.rq, ""); break;
    case 'f': {
        const double xy[6] = {x + w / 2 + 1.2 * z.rq, y, x + w / 2 - 1.2 * z.rq, y - 1.1 * z.rq,
                              x + w / 2 - 1.2 * z.rq, y + 1.1 * z.rq};
        polygon(k.cls, xy, 3, "");
        break;
    }
    case 'N':
        segline("klnone", x, y, x + w / 2 - 1, y, "");
        segline("krnone", x + w / 2 + 1, y, x + w, y, "");
        break;
    case 'L':
    case 'R':
        segline(k.cls, x, y, x + w, y, "");
        circle(k.what == 'L' ? "klmark" : "krmark", x + w, y, z.mark, "");
        break;
    default: segline(k.cls, x, y, x + w, y, ""); break;
    }
}
}  // namespace

void legend(double x, double y, double width, const sizes& z, bool write, box* ext) {
    const double sw = swatchlen(z), gap = 0.6 * z.legend;
    double cx = x, base = y + z.legend;
    *ext = {x, y, x, y};
    for (const key& k : keys) {
        double w = sw + gap + textwidth(k.text, z.legend);
        if (cx > x && cx + w - x > width) {
            cx = x;
            base += 1.9 * z.legend;
        }
        if (write) {
            swatch(k, cx, base - 0.35 * z.legend, sw, z);
            puttext(cx + sw + gap, base, k.text, "legend");
        }
        grow(*ext, {cx, base - z.legend, cx + w, base + 0.5 * z.legend});
        cx += w + 1.6 * z.legend;
    }
}

namespace {
const int tablemost = 200;   // rows the table holds; the results text has them all
const double colw[4] = {3.4, 8.4, 15.2, 15.2};   // in the table's text size
}  // namespace

void table(const std::vector<shown>& pts, double x, double y, double width, const sizes& z,
           bool write, box* ext) {
    const double f = z.table, line = 1.45 * f, gap = 2.5 * f;
    const double bw = (colw[0] + colw[1] + colw[2] + colw[3]) * f;
    const int n = static_cast<int>(pts.size()), rows = std::min(n, tablemost);
    *ext = {x, y, x, y};
    if (n == 0) return;
    const int blocks = std::clamp(static_cast<int>((width + gap) / (bw + gap)), 1, rows);
    const int per = (rows + blocks - 1) / blocks;
    double base = y + z.legend;
    if (write) puttext(x, base, "Найденные точки: номер, координаты и обе границы", "caption");
    base += 1.8 * f;
    static const char* const head[4] = {"№", "Точка", "Левая граница", "Правая граница"};
    for (int b = 0; b * per < rows; ++b) {
        const double bx = x + b * (bw + gap);
        double cx = bx;
        for (int c = 0; c < 4; ++c) {
            if (write) puttext(cx, base, head[c], "thead");
            cx += colw[c] * f;
        }
        for (int i = b * per; i < std::min(rows, (b + 1) * per); ++i) {
            const shown& q = pts[static_cast<std::size_t>(i)];
            const double ry = base + (i - b * per + 1) * line;
            if (!write) continue;
            cx = bx;
            puttext(cx, ry, std::to_string(q.p.n), "tcell");
            cx += colw[0] * f;
            puttext(cx, ry, pointname(q.p.x, q.p.y), "tcell");
            cx += colw[1] * f;
            puttext(cx, ry, q.p.lt ? edgename(q.p.lt) : "отсутствует", q.p.lt ? "tcell" : "tnone");
            cx += colw[2] * f;
            puttext(cx, ry, q.p.rt ? edgename(q.p.rt) : "отсутствует", q.p.rt ? "tcell" : "tnone");
        }
        grow(*ext, {bx, y, bx + bw, base + per * line + 0.4 * f});
    }
    if (n > rows) {
        const double ny = base + (per + 1.3) * line;
        const std::string t = "В таблице точки 1–" + std::to_string(rows) + " из " + std::to_string(n) +
                              "; ответы для всех точек — в тексте результатов.";
        if (write) puttext(x, ny, t, "note");
        grow(*ext, {x, ny - f, x + textwidth(t, f), ny + 0.4 * f});
    }
}
}  // namespace svgpic
