// What the two comparisons with CGAL share: the arrangement and its point locations on
// CGAL's kernel of exact predicates and inexact constructions, the edges put in the plane
// turned a quarter, (x, y) -> (y, -x), so that CGAL's vertical rays are zok's horizontal
// ones, and the answers of both sides as edges by their ends.
#pragma once
#include <CGAL/Arr_landmarks_point_location.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arr_trapezoid_ric_point_location.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <cmath>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/geometry.h"
#include "tests/support/edgesets.h"

namespace bench {
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<K>;
using Arr = CGAL::Arrangement_2<Traits>;
using Landmarks = CGAL::Arr_landmarks_point_location<Arr>;
using Ric = CGAL::Arr_trapezoid_ric_point_location<Arr>;

struct answer {   // an edge by its ends, lower end first; found false for none
    bool found = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const answer&) const = default;
};

// An edge of zok's graph.
inline answer of(const list_rebro* r) {
    if (!r) return {};
    return {true, int(r->a->x), int(r->a->y), int(r->b->x), int(r->b->y)};
}

// The edge a ray shooting hit, back from the turned plane: (x', y') -> (-y', x').
inline answer of(const Ric::result_type& res) {
    const Arr::Halfedge_const_handle* e = boost::get<Arr::Halfedge_const_handle>(&res);
    if (!e) return {};
    const auto& c = (*e)->curve();
    int ax = -int(CGAL::to_double(c.source().y())), ay = int(CGAL::to_double(c.source().x()));
    int bx = -int(CGAL::to_double(c.target().y())), by = int(CGAL::to_double(c.target().x()));
    if (ay > by) std::swap(ax, bx), std::swap(ay, by);
    return {true, ax, ay, bx, by};
}

// Horizontal distance of the point from the edge's line at the point's height.
inline double apart(const answer& a, double px, double py) {
    if (!a.found) return 1e9;
    double x = a.x0 + (py - a.y0) * (a.x1 - a.x0) / double(a.y1 - a.y0);
    return std::fabs(x - px);
}

// The edges in the turned plane, each stored edge once and the horizontal ones left out,
// as zok's graph keeps them.
inline std::vector<Traits::X_monotone_curve_2> curvesof(const std::vector<seg>& es) {
    std::set<std::tuple<int, int, int, int>> seen;
    std::vector<Traits::X_monotone_curve_2> curves;
    for (const seg& s : es) {
        if (s.y0 == s.y1) continue;
        seg n = s.y0 < s.y1 ? s : seg{s.x1, s.y1, s.x0, s.y0};
        if (!seen.insert({n.x0, n.y0, n.x1, n.y1}).second) continue;
        curves.push_back({K::Point_2(n.y0, -n.x0), K::Point_2(n.y1, -n.x1)});
    }
    return curves;
}
}  // namespace bench
