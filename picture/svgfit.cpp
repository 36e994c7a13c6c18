// Labels that fit: boxes against segments, discs and one another, through a grid of page
// cells, so that a picture of thousands of points places its labels in linear time.
#include <algorithm>
#include <cmath>

#include "picture/svgparts.h"

namespace svgpic {
bool overlaps(const box& a, const box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The segment meets the box (Liang-Barsky clipping of the segment against it).
bool meets(const box& b, const seg& s) {
    double t0 = 0, t1 = 1, dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {s.x0 - b.x0, b.x1 - s.x0, s.y0 - b.y0, b.y1 - s.y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

bool meets(const box& b, const circ& c) {
    double dx = std::max({b.x0 - c.x, 0.0, c.x - b.x1});
    double dy = std::max({b.y0 - c.y, 0.0, c.y - b.y1});
    return dx * dx + dy * dy < c.r * c.r;
}

int chars(const std::string& s) {   // characters of a UTF-8 text
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Widths of sans-serif glyphs in their size: digits 0.64, punctuation and blanks about a
// third, letters 0.6 (bold a tenth wider). An estimate a little wide only keeps labels a
// little farther apart.
double textwidth(const std::string& s, double size, bool bold) {
    double w = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (c >= '0' && c <= '9')
            w += 0.64;
        else if (c == ' ' || c == ',' || c == '.' || c == ':' || c == ';' || c == '(' || c == ')')
            w += 0.36;
        else
            w += 0.62;
    }
    return w * size * (bold ? 1.1 : 1.0);
}

void grow(box& a, const box& b) {
    a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

namespace {
int cellx(const fitter& f, double x) {
    return std::clamp(static_cast<int>(std::floor((x - f.gx) / f.cell)), 0, f.nx - 1);
}
int celly(const fitter& f, double y) {
    return std::clamp(static_cast<int>(std::floor((y - f.gy) / f.cell)), 0, f.ny - 1);
}

// Files item `id` under every cell its extent covers (a segment: only those it crosses).
void file(fitter& f, int id, const box& ext) {
    const int i0 = cellx(f, ext.x0), i1 = cellx(f, ext.x1), j0 = celly(f, ext.y0), j1 = celly(f, ext.y1);
    const bool line = f.kind[id] == 's';
    const seg s{f.geo[id].x0, f.geo[id].y0, f.geo[id].x1, f.geo[id].y1};
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            if (line && (i0 != i1 || j0 != j1)) {
                // The cells at the grid's edge stand for everything beyond it.
                box c{i == 0 ? -INFINITY : f.gx + i * f.cell, j == 0 ? -INFINITY : f.gy + j * f.cell,
                      i == f.nx - 1 ? INFINITY : f.gx + (i + 1) * f.cell,
                      j == f.ny - 1 ? INFINITY : f.gy + (j + 1) * f.cell};
                if (!meets(c, s)) continue;
            }
            f.cells[static_cast<std::size_t>(j) * f.nx + i].push_back(id);
        }
}

int additem(fitter& f, char k, const box& g) {
    f.kind.push_back(k);
    f.geo.push_back(g);
    f.stamp.push_back(0);
    return static_cast<int>(f.kind.size()) - 1;
}

bool hits(const fitter& f, int id, const box& b) {
    const box& g = f.geo[id];
    switch (f.kind[id]) {
    case 's': return meets(b, seg{g.x0, g.y0, g.x1, g.y1});
    case 'c': return meets(b, circ{g.x0, g.y0, g.x1});
    default: return overlaps(b, g);
    }
}

// 0: the box is clear; 1: it covers lines only; 2: a disc or a label.
int test(fitter& f, const box& b) {
    if (b.x0 < f.area.x0 || b.y0 < f.area.y0 || b.x1 > f.area.x1 || b.y1 > f.area.y1) return 2;
    if (f.keepout && overlaps(b, *f.keepout)) return 2;
    ++f.tick;
    int worst = 0;
    const int i0 = cellx(f, b.x0), i1 = cellx(f, b.x1), j0 = celly(f, b.y0), j1 = celly(f, b.y1);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            for (int id : f.cells[static_cast<std::size_t>(j) * f.nx + i]) {
                if (f.stamp[id] == f.tick) continue;
                f.stamp[id] = f.tick;
                if (!hits(f, id, b)) continue;
                if (f.kind[id] != 's') return 2;
                worst = 1;
            }
    return worst;
}

// The eight places touching the object, the upper right first (the others in the
// order a reader looks for a name).
box beside(double x, double y, double r, double w, double h, int k) {
    const double g = 2, d = 0.72 * r + g;
    switch (k) {
    case 0: return {x + d, y - d - h, x + d + w, y - d};
    case 1: return {x + r + g, y - h / 2, x + r + g + w, y + h / 2};
    case 2: return {x + d, y + d, x + d + w, y + d + h};
    case 3: return {x - d - w, y - d - h, x - d, y - d};
    case 4: return {x - r - g - w, y - h / 2, x - r - g, y + h / 2};
    case 5: return {x - d - w, y + d, x - d, y + d + h};
    case 6: return {x - w / 2, y - r - g - h, x + w / 2, y - r - g};
    default: return {x - w / 2, y + r + g, x + w / 2, y + r + g + h};
    }
}

// A place on the ring `k` steps of a label's height away, in one of 16 directions.
box around(double x, double y, double r, double w, double h, int k, int a) {
    const double t = -M_PI / 4 + a * M_PI / 8, c = std::cos(t), s = std::sin(t);
    const double d = r + 2 + k * 0.8 * h + (w / 2) * std::fabs(c) + (h / 2) * std::fabs(s);
    const double cx = x + d * c, cy = y + d * s;
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

spot take(fitter& f, double x, double y, double r, const box& b, bool leader) {
    fit_box(f, b);
    spot s{b, leader, {}};
    if (leader) {
        double nx = std::clamp(x, b.x0, b.x1), ny = std::clamp(y, b.y0, b.y1);
        double d = std::hypot(nx - x, ny - y);
        s.line = {x + (nx - x) * r / d, y + (ny - y) * r / d, nx, ny};
        fit_seg(f, s.line);
    }
    return s;
}

const int rings = 30;   // the farthest ring: 30 steps of 0.8 label heights away
}  // namespace

void fit_start(fitter& f, const box& area, double cell) {
    f.cell = cell;
    f.gx = area.x0;
    f.gy = area.y0;
    f.nx = std::max(1, static_cast<int>(std::ceil((area.x1 - area.x0) / cell)));
    f.ny = std::max(1, static_cast<int>(std::ceil((area.y1 - area.y0) / cell)));
    f.area = area;
    f.cells.assign(static_cast<std::size_t>(f.nx) * f.ny, {});
    f.kind.clear();
    f.geo.clear();
    f.stamp.clear();
    f.tick = 0;
    f.keepout = nullptr;
}

void fit_seg(fitter& f, const seg& s) {
    int id = additem(f, 's', {s.x0, s.y0, s.x1, s.y1});
    file(f, id, {std::min(s.x0, s.x1), std::min(s.y0, s.y1), std::max(s.x0, s.x1), std::max(s.y0, s.y1)});
}

void fit_disc(fitter& f, const circ& c) {
    int id = additem(f, 'c', {c.x, c.y, c.r, 0});
    file(f, id, {c.x - c.r, c.y - c.r, c.x + c.r, c.y + c.r});
}

void fit_box(fitter& f, const box& b) { file(f, additem(f, 'b', b), b); }

bool fit_beside(fitter& f, double x, double y, double r, double w, double h, box* out) {
    for (int k = 0; k < 8; ++k) {
        box b = beside(x, y, r, w, h, k);
        if (test(f, b) != 0) continue;
        fit_box(f, b);
        *out = b;
        return true;
    }
    return false;
}

namespace {
spot place(fitter& f, double x, double y, double r, double w, double h) {
    int over[8];
    for (int k = 0; k < 8; ++k) {   // beside, clear of everything
        over[k] = test(f, beside(x, y, r, w, h, k));
        if (over[k] == 0) return take(f, x, y, r, beside(x, y, r, w, h, k), false);
    }
    for (int k = 1; k <= 3; ++k)    // a little away, clear of everything
        for (int a = 0; a < 16; ++a)
            if (test(f, around(x, y, r, w, h, k, a)) == 0)
                return take(f, x, y, r, around(x, y, r, w, h, k, a), true);
    for (int k = 0; k < 8; ++k)     // beside, over lines
        if (over[k] == 1) return take(f, x, y, r, beside(x, y, r, w, h, k), false);
    for (int k = 1; k <= rings; ++k)
        for (int a = 0; a < 16; ++a)
            if (test(f, around(x, y, r, w, h, k, a)) < 2)
                return take(f, x, y, r, around(x, y, r, w, h, k, a), true);
    // Crowded beyond reason (thousands of points on one spot): over the others, still there.
    return take(f, x, y, r, beside(x, y, r, w, h, 0), false);
}
}  // namespace

spot fit_label(fitter& f, double x, double y, double r, double w, double h, const box* keepout) {
    f.keepout = keepout;
    spot s = place(f, x, y, r, w, h);
    f.keepout = nullptr;
    return s;
}
}  // namespace svgpic
