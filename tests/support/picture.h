// Reading a picture document in tests: its elements by name and class, numbers of
// attributes, the drawing group's transform, and where graph coordinates must land on the
// page and in the pixels of a rendering.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/xml.h"

// The number an attribute holds, NaN when it holds anything else.
inline double attr_num(const xml_node& n, const char* name) {
    auto it = n.attrs.find(name);
    if (it == n.attrs.end()) return NAN;
    const char* s = it->second.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || *end != 0) return NAN;
    return v;
}

// Numbers of a list such as "1,2 3,4" or "0 0 10 20".
inline std::vector<double> num_list(const std::string& s) {
    std::vector<double> v;
    const char* p = s.c_str();
    while (*p) {
        while (*p == ' ' || *p == ',') ++p;
        if (!*p) break;
        char* end = nullptr;
        double d = std::strtod(p, &end);
        if (end == p) return {};
        v.push_back(d);
        p = end;
    }
    return v;
}

inline std::vector<const xml_node*> elements(const xml_node& root, const std::string& name,
                                             const std::string& cls) {
    std::vector<const xml_node*> v;
    root.each([&](const xml_node& n) {
        if (n.name == name && (cls.empty() || n.has_class(cls))) v.push_back(&n);
    });
    return v;
}

inline std::string title_of(const xml_node& n) {
    const xml_node* t = n.child("title");
    return t ? t->text : "";
}

// A transform "matrix(a b c d e f)": (x, y) goes to (a x + c y + e, b x + d y + f).
struct affine {
    bool ok = false;
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    double x(double px, double py) const { return a * px + c * py + e; }
    double y(double px, double py) const { return b * px + d * py + f; }
};

inline affine affine_of(const xml_node* n) {
    affine t;
    if (!n || !n->attrs.count("transform")) return t;
    const std::string& s = n->attrs.at("transform");
    if (s.rfind("matrix(", 0) != 0 || s.back() != ')') return t;
    std::vector<double> v = num_list(s.substr(7, s.size() - 8));
    if (v.size() != 6) return t;
    t = {true, v[0], v[1], v[2], v[3], v[4], v[5]};
    return t;
}

// The group that holds the drawing in graph coordinates.
inline const xml_node* drawing_of(const xml_node& svg) {
    for (auto& k : svg.kids)
        if (k->name == "g" && k->has_class("drawing")) return k.get();
    return nullptr;
}

// Where graph coordinates must land, as a reader of the picture expects them: the frame's
// graph rectangle stretched over the place the frame takes on the page, the graph's y
// axis upwards. Only the frame's extent on the page comes from the document (a rectangle
// says nothing of which way is up); the direction is the graph's own, so a drawing turned
// the wrong way lands elsewhere than this map says.
struct picture_map {
    bool ok = false;
    double gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;   // the frame, graph coordinates
    double px0 = 0, py0 = 0, px1 = 0, py1 = 0;   // the frame on the page
    double vx = 0, vy = 0, vw = 0, vh = 0;       // the viewBox
    double X(double x) const { return px0 + (x - gx0) / (gx1 - gx0) * (px1 - px0); }
    double Y(double y) const { return py1 - (y - gy0) / (gy1 - gy0) * (py1 - py0); }
    double scale() const { return (px1 - px0) / (gx1 - gx0); }
    // The pixels of a rendering w x h pixels large.
    double px(double x, int w) const { return (X(x) - vx) / vw * w; }
    double py(double y, int h) const { return (Y(y) - vy) / vh * h; }
    double pagex(double x, int w) const { return (x - vx) / vw * w; }
    double pagey(double y, int h) const { return (y - vy) / vh * h; }
};

inline picture_map map_of(const xml_node& svg) {
    picture_map m;
    std::vector<double> vb = num_list(svg.attrs.count("viewBox") ? svg.attrs.at("viewBox") : "");
    const xml_node* g = drawing_of(svg);
    affine t = affine_of(g);
    if (vb.size() != 4 || !t.ok) return m;
    const xml_node* fr = nullptr;
    g->each([&fr](const xml_node& n) {
        if (n.name == "rect" && n.has_class("frame")) fr = &n;
    });
    if (!fr) return m;
    double x0 = attr_num(*fr, "x"), y0 = attr_num(*fr, "y");
    double x1 = x0 + attr_num(*fr, "width"), y1 = y0 + attr_num(*fr, "height");
    double cx[4] = {t.x(x0, y0), t.x(x1, y0), t.x(x0, y1), t.x(x1, y1)};
    double cy[4] = {t.y(x0, y0), t.y(x1, y0), t.y(x0, y1), t.y(x1, y1)};
    m = {true, x0, y0, x1, y1, *std::min_element(cx, cx + 4), *std::min_element(cy, cy + 4),
         *std::max_element(cx, cx + 4), *std::max_element(cy, cy + 4), vb[0], vb[1], vb[2], vb[3]};
    m.ok = x1 > x0 && y1 > y0 && m.px1 > m.px0 && m.py1 > m.py0;
    return m;
}
