// Labels that fit: boxes against segments, circles and one another.
#include <algorithm>

#include "task/svgparts.h"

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

// Sans-serif glyphs average a little over half their size in width.
double textwidth(const std::string& s, double size) { return chars(s) * size * 0.6; }
}  // namespace svgpic
