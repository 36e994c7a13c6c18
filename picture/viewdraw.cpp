// The on-screen picture as a pure function: a plot of segments and points drawn into a
// grid of dot cells through a camera, and the camera's moves around its cursor.
#include <algorithm>
#include <cmath>

#include "picture/viewparts.h"

namespace viewpic {
namespace {
constexpr double umin = 1.0 / 64, umax = 1e4;   // units per dot: the nearest and farthest view
constexpr double far = 1e6;                      // the cursor stays within this of the origin

struct dots {
    double x, y;   // dot coordinates: x right, y down, one dot a unit square
};

dots todots(const viewer& v, double x, double y) { return {(x - v.cam.x0) / v.cam.u, (v.cam.y1 - y) / v.cam.u}; }

// Liang-Barsky: the part ta..tb of p0 + t (p1 - p0) within the box lo..hi; false if none.
bool clip(dots p0, dots p1, dots lo, dots hi, double* ta, double* tb) {
    double t0 = 0, t1 = 1;
    const double d[2] = {p1.x - p0.x, p1.y - p0.y};
    const double from[2] = {p0.x, p0.y}, l[2] = {lo.x, lo.y}, h[2] = {hi.x, hi.y};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (from[k] < l[k] || from[k] > h[k]) return false;
            continue;
        }
        double a = (l[k] - from[k]) / d[k], b = (h[k] - from[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    *ta = t0;
    *tb = t1;
    return true;
}

struct canvas {
    const viewer& v;
    std::vector<cell>& out;
    int w, h;   // dots

    void dot(double x, double y, unsigned char ink) {
        double fx = std::floor(x), fy = std::floor(y);
        if (fx < 0 || fy < 0 || fx >= w || fy >= h) return;
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        cell& c = out[static_cast<std::size_t>(iy / v.g.dh * v.g.cols + ix / v.g.dw)];
        c.dots = static_cast<unsigned char>(c.dots | 1u << (iy % v.g.dh * v.g.dw + ix % v.g.dw));
        c.ink = std::max(c.ink, ink);
    }

    // Samples one dot apart along the longer axis, counted from the segment's own start so
    // that a dash pattern keeps its place as the camera moves; every sample lies on the
    // segment, so every dot lit holds a point of it.
    void line(const segment& s) {
        dots p0 = todots(v, s.x0, s.y0), p1 = todots(v, s.x1, s.y1);
        double ta, tb;
        if (!clip(p0, p1, {-1, -1}, {w + 1.0, h + 1.0}, &ta, &tb)) return;
        double m = std::max(std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
        auto at = [&](double t) { return dots{p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y)}; };
        auto lit = [&](double k) {
            long i = static_cast<long>(k);
            return s.dash == d_solid || (s.dash == d_dotted ? i % 2 == 0 : i % 5 < 3);
        };
        if (m < 1) {
            dots a = at(ta), b = at(tb);
            dot(a.x, a.y, s.ink);
            dot(b.x, b.y, s.ink);
            return;
        }
        double k0 = std::ceil(ta * m), k1 = std::floor(tb * m);
        if (s.dash == d_solid) {   // the clipped ends, so that a solid line reaches the border
            dots a = at(ta), b = at(tb);
            dot(a.x, a.y, s.ink);
            dot(b.x, b.y, s.ink);
        }
        for (double k = k0; k <= k1; ++k) {
            if (!lit(k)) continue;
            dots p = at(k / m);
            dot(p.x, p.y, s.ink);
        }
    }
};

bool freecells(const std::vector<cell>& out, const grid& g, int col, int row, int n) {
    if (row < 0 || row >= g.rows || col < 0 || col + n > g.cols) return false;
    for (int k = 0; k < n; ++k) {
        const cell& c = out[static_cast<std::size_t>(row * g.cols + col + k)];
        if (c.label || c.ink == i_point) return false;
    }
    return true;
}

// The number beside its point: right of it, else left, else above or below on the right;
// where none of these is free of other points and labels it is left out (the comment
// window names the point under the cursor).
void label(std::vector<cell>& out, const grid& g, int col, int row, int number, bool chosen) {
    std::string t = std::to_string(number);
    int n = static_cast<int>(t.size());
    const int at[4][2] = {{col + 1, row}, {col - n, row}, {col + 1, row - 1}, {col + 1, row + 1}};
    for (const auto& p : at) {
        if (!freecells(out, g, p[0], p[1], n)) continue;
        for (int k = 0; k < n; ++k) {
            cell& c = out[static_cast<std::size_t>(p[1] * g.cols + p[0] + k)];
            c.label = t[static_cast<std::size_t>(k)];
            c.ink = i_point;
            c.chosen = chosen;
        }
        return;
    }
}
}  // namespace

void draw(const plot& s, const viewer& v, std::vector<cell>& out) {
    const grid& g = v.g;
    out.assign(static_cast<std::size_t>(g.cols * g.rows), cell{});
    if (s.lit)
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c) {
                gpoint p = centre(v, c, r);
                out[static_cast<std::size_t>(r * g.cols + c)].region = pic::inside(s.region, p.x, p.y);
            }
    canvas cv{v, out, g.cols * g.dw, g.rows * g.dh};
    for (const segment& seg : s.segs) cv.line(seg);
    const unsigned char all = static_cast<unsigned char>((1u << (g.dw * g.dh)) - 1);
    std::vector<int> cells;
    for (const pic::point& p : s.pts) {
        int c, r;
        if (!cellof(v, p.x, p.y, &c, &r)) {
            cells.push_back(-1);
            continue;
        }
        cell& x = out[static_cast<std::size_t>(r * g.cols + c)];
        x.dots = all;
        x.ink = i_point;
        x.label = 0;
        cells.push_back(r * g.cols + c);
    }
    // The chosen point's number first, so that it always finds room.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t k = 0; k < s.pts.size(); ++k) {
            bool chosen = static_cast<int>(k) == s.chosen;
            if (cells[k] < 0 || chosen != (pass == 0)) continue;
            label(out, g, cells[k] % g.cols, cells[k] / g.cols, s.pts[k].n, chosen);
        }
    for (std::size_t k = 0; k < s.pts.size(); ++k)
        if (cells[k] >= 0 && static_cast<int>(k) == s.chosen) out[static_cast<std::size_t>(cells[k])].chosen = true;
}

gpoint centre(const viewer& v, int col, int row) {
    return {v.cam.x0 + (col + 0.5) * v.g.dw * v.cam.u, v.cam.y1 - (row + 0.5) * v.g.dh * v.cam.u};
}

namespace {
// The whole number nearest c among lo..hi where there is one, else nearest c.
double wholenear(double c, double lo, double hi) {
    double r = std::round(c);
    if (lo <= hi) r = std::clamp(r, lo, hi);
    return r;
}

// The cursor's cell from its point; where that lies off the grid, the camera follows by
// whole cells until it is on the grid's edge.
void settle(viewer& v) {
    double cw = v.g.dw * v.cam.u, ch = v.g.dh * v.cam.u;
    double c = std::floor((v.at.x - v.cam.x0) / cw), r = std::floor((v.cam.y1 - v.at.y) / ch);
    if (c < 0) v.cam.x0 += c * cw;
    if (c >= v.g.cols) v.cam.x0 += (c - v.g.cols + 1) * cw;
    if (r < 0) v.cam.y1 -= r * ch;
    if (r >= v.g.rows) v.cam.y1 -= (r - v.g.rows + 1) * ch;
    int col = 0, row = 0;
    if (!cellof(v, v.at.x, v.at.y, &col, &row)) {
        // Rounding at a cell's border: the point itself under the nearest cell's centre.
        col = std::clamp(static_cast<int>(c), 0, v.g.cols - 1);
        row = std::clamp(static_cast<int>(r), 0, v.g.rows - 1);
        v.cam.x0 = v.at.x - (col + 0.5) * cw;
        v.cam.y1 = v.at.y + (row + 0.5) * ch;
        cellof(v, v.at.x, v.at.y, &col, &row);
    }
    v.col = col;
    v.row = row;
}
}  // namespace

gpoint picked(const viewer& v, int col, int row) {
    gpoint c = centre(v, col, row);
    const double cw = v.g.dw * v.cam.u, ch = v.g.dh * v.cam.u;
    // The cell holds x0 <= x < x0 + cw and y1 - ch < y <= y1 (cellof's floors).
    const double x0 = v.cam.x0 + col * cw, y1 = v.cam.y1 - row * ch;
    return {wholenear(c.x, std::ceil(x0), std::ceil(x0 + cw) - 1), wholenear(c.y, std::floor(y1 - ch) + 1, std::floor(y1))};
}

bool cellof(const viewer& v, double x, double y, int* col, int* row) {
    dots d = todots(v, x, y);
    double c = std::floor(d.x / v.g.dw), r = std::floor(d.y / v.g.dh);
    if (!(c >= 0 && r >= 0 && c < v.g.cols && r < v.g.rows)) return false;
    *col = static_cast<int>(c);
    *row = static_cast<int>(r);
    return true;
}

void fit(viewer& v, double x0, double y0, double x1, double y1) {
    double w = v.g.cols * v.g.dw, h = v.g.rows * v.g.dh;
    double u = std::max(x1 - x0, 0.0) / w;
    u = std::max(u, std::max(y1 - y0, 0.0) / h) * 1.08;
    if (!(u > 0)) u = 1;
    u = std::clamp(u, umin, umax);
    v.cam = {(x0 + x1) / 2 - w / 2 * u, (y0 + y1) / 2 + h / 2 * u, u};
    v.at = picked(v, v.g.cols / 2, v.g.rows / 2);
    settle(v);
}

void move(viewer& v, int dcol, int drow) {
    viewer t = v;
    const double cw = t.g.dw * t.cam.u, ch = t.g.dh * t.cam.u;
    // Where cells are a unit or more, the point of the cell so many cells on (the camera
    // following by whole cells past the grid's edge); where they are smaller, so many
    // units on, a cell holding at most one whole number.
    int col = t.col + dcol, row = t.row + drow;
    if (col < 0) t.cam.x0 += col * cw, col = 0;
    if (col >= t.g.cols) t.cam.x0 += (col - t.g.cols + 1) * cw, col = t.g.cols - 1;
    if (row < 0) t.cam.y1 -= row * ch, row = 0;
    if (row >= t.g.rows) t.cam.y1 -= (row - t.g.rows + 1) * ch, row = t.g.rows - 1;
    gpoint p = picked(t, col, row);
    if (cw < 1 || dcol == 0) p.x = v.at.x + (cw < 1 ? dcol : 0);
    if (ch < 1 || drow == 0) p.y = v.at.y - (ch < 1 ? drow : 0);
    if (cw < 1) t.cam.x0 = v.cam.x0;
    if (ch < 1) t.cam.y1 = v.cam.y1;
    if (!(std::fabs(p.x) < far && std::fabs(p.y) < far)) return;
    t.at = p;
    settle(t);
    v = t;
}

void jump(viewer& v, int col, int row) {
    v.at = picked(v, std::clamp(col, 0, v.g.cols - 1), std::clamp(row, 0, v.g.rows - 1));
    settle(v);
}

void bring(viewer& v, double x, double y) {
    int col, row;
    if (!cellof(v, x, y, &col, &row)) {
        v.cam.x0 = x - v.g.cols * v.g.dw * v.cam.u / 2;
        v.cam.y1 = y + v.g.rows * v.g.dh * v.cam.u / 2;
    }
    v.at = {x, y};
    settle(v);
}

void pan(viewer& v, int col, int row) {
    col = std::clamp(col, 0, v.g.cols - 1);
    row = std::clamp(row, 0, v.g.rows - 1);
    v.cam.x0 -= (col - v.col) * v.g.dw * v.cam.u;
    v.cam.y1 += (row - v.row) * v.g.dh * v.cam.u;
    settle(v);
}

cellbox boxof(const viewer& v, int col, int row) {
    const double cw = v.g.dw * v.cam.u, ch = v.g.dh * v.cam.u;
    const double x0 = v.cam.x0 + col * cw, y1 = v.cam.y1 - row * ch;
    return {x0, y1 - ch, x0 + cw, y1};
}

void zoom(viewer& v, double f) {
    double u = std::clamp(v.cam.u / f, umin, umax);
    v.cam = {v.at.x - (v.col + 0.5) * v.g.dw * u, v.at.y + (v.row + 0.5) * v.g.dh * u, u};
    settle(v);
}

gpoint cursor(const viewer& v) { return v.at; }
}  // namespace viewpic
