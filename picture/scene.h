// One scene of a calculation, which both pictures draw (the SVG document, picture/svg*.cpp,
// and the cells of the on-screen view, picture/view*.cpp): the regions of the search tree
// and its median cuts, the edges the graph dropped, the located points of the record with
// their answers and rays, the graph's extent and the frame around it all. Each drawing adds
// only what its medium needs. Pure: no screen, key or file code.
#pragma once
#include <string>
#include <vector>

#include "geometry/geometry.h"

namespace pic {
struct region {          // a slab lo..hi between two edges (none: open to that side)
    double lo, hi;
    const list_rebro* l;
    const list_rebro* r;
};

struct cut {             // a median node's height across its region, from side to side
    double y, x0, x1;
};

struct dropped {         // an edge of the values the graph left out
    double x0, y0, x1, y1;
    bool horizontal;     // else a repeat of an edge given before
};

struct point {           // a located point, numbered as its report
    int n;
    double x, y;
    const list_rebro* lt;
    const list_rebro* rt;
};

struct ray {             // from a point along its height to one of its boundaries
    double x0, x1, y;
    bool left;
    bool edge;           // ends on the boundary edge; else at the frame's side (none there)
};

struct extent {
    double x0, y0, x1, y1;
};

struct frame {
    double x0, x1, y0, y1;
    bool band;           // the graph has edges: y0..y1 is its band
};

struct scene {
    extent box;          // the graph's vertices and dropped edges
    frame f;
    std::vector<region> regions;   // one per empty child of the tree
    std::vector<cut> cuts;
    std::vector<dropped> drop;
    std::vector<point> pts;
};

// The scene of the current graph and tree (geometry/geometry.h), the edges of the value
// string `values` that the graph dropped (none for no values), and the points of the record
// of what was found (geometry/located.h).
scene makescene(const char* values);

double xat(const list_rebro* e, double y);   // the abscissa of e's line at the height y
// The abscissa of a region's side at the height y: its edge's, else the frame's side.
double side(const frame& f, const list_rebro* e, double y, bool left);
bool inside(const region& a, double x, double y);
bool inframe(const frame& f, double x, double y);
// A point's rays from the abscissa `from` (the point's own, or where a picture shows it),
// in the band only: outside it the search finds no edge on either side.
std::vector<ray> rays(const frame& f, const point& p, double from);
// A whole number's text, without the locale (the coordinates are whole numbers).
std::string whole(double v);
}  // namespace pic
