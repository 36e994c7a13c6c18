// Reading a picture document in tests: its elements by name and class, numbers of
// attributes, the drawing group's flip, and the mapping from graph coordinates to the
// pixels of a rendering.
#pragma once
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

// Where graph coordinates land: the page is x, S - y (the drawing group's flip); the
// viewBox maps onto an image of w x h pixels.
struct picture_map {
    bool ok = false;
    double S = 0, vx = 0, vy = 0, vw = 0, vh = 0;
    double px(double x, int w) const { return (x - vx) / vw * w; }
    double py(double y, int h) const { return (S - y - vy) / vh * h; }
};

inline picture_map map_of(const xml_node& svg) {
    picture_map m;
    std::vector<double> vb = num_list(svg.attrs.count("viewBox") ? svg.attrs.at("viewBox") : "");
    const xml_node* g = svg.child("g");
    if (vb.size() != 4 || !g || !g->attrs.count("transform")) return m;
    const std::string& t = g->attrs.at("transform");
    if (t.rfind("matrix(", 0) != 0 || t.back() != ')') return m;
    std::vector<double> a = num_list(t.substr(7, t.size() - 8));
    if (a.size() != 6 || a[0] != 1 || a[1] != 0 || a[2] != 0 || a[3] != -1 || a[4] != 0) return m;
    m = {true, a[5], vb[0], vb[1], vb[2], vb[3]};
    return m;
}
