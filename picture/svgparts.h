// What the parts of the SVG picture share (internal to picture/svg*.cpp): the document text
// and its marks (svgdoc.cpp), the page the scene (picture/scene.h) is laid out on and its
// marks (svgpoints.cpp, svgpage.cpp), and the labels placed where they fit (svgfit.cpp).
#pragma once
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "picture/scene.h"

namespace svgpic {
// ---- The document text, one growing tracked block.
void doc_start();                 // an empty document
char* doc_take(long* len);        // the document, handed over with its length
void putn(const char* s, long n);
void put(const char* s);
void put(const std::string& s);
std::string num(double v);        // ten significant digits, without the locale
using pic::whole;
void attr(const char* name, double v);
void puttext(double x, double y, const std::string& s, const char* cls, const char* anchor = nullptr);
void segline(const char* cls, double x0, double y0, double x1, double y1, const std::string& title);
void rect(const char* cls, double x, double y, double w, double h);
void circle(const char* cls, double x, double y, double r, const std::string& title);
void polygon(const char* cls, const double* xy, int corners, const std::string& title);

// ---- The scene (picture/scene.h), as the document names its parts.
using pic::cut;
using pic::dropped;
using pic::frame;
using pic::inframe;
using pic::point;
using pic::ray;
using pic::region;
using pic::side;
using pic::xat;

// ---- Names of points and edges as the picture writes them.
std::string pointname(double x, double y);
std::string edgename(const list_rebro* e);

// ---- The page: graph coordinates to picture pixels (y downwards), and the sizes of
// lines and texts in pixels, whatever the graph's extent.
struct pagemap {
    double s, tx, ty;   // page x = tx + s x, page y = ty - s y
    double X(double x) const { return tx + s * x; }
    double Y(double y) const { return ty - s * y; }
};

struct sizes {
    double edge, drop, split, trap, border, ray, mark, rq, wq, leader;
    double small, label, title, legend, table;
};
sizes makesizes(int nedges);

// ---- Page geometry: boxes (y downwards), segments and discs.
struct box {
    double x0, y0, x1, y1;
};
struct seg {
    double x0, y0, x1, y1;
};
struct circ {
    double x, y, r;
};

bool overlaps(const box& a, const box& b);
bool meets(const box& b, const seg& s);
bool meets(const box& b, const circ& c);
int chars(const std::string& s);
double textwidth(const std::string& s, double size, bool bold = false);
void grow(box& a, const box& b);

// ---- Labels that fit: a grid of page cells holding what a label must not cover (discs
// and labels placed before: hard) and what it had better not cover (lines: soft).
struct fitter {
    double cell, gx, gy;
    int nx, ny;
    box area;                             // where labels may go
    const box* keepout;                   // and may not, for the label placed now
    std::vector<std::vector<int>> cells;  // items by cell
    std::vector<char> kind;               // 's' segment, 'c' disc, 'b' box
    std::vector<box> geo;                 // each item: a box, a segment's ends, or a disc's x, y, r
    std::vector<unsigned> stamp;
    unsigned tick;
};

void fit_start(fitter& f, const box& area, double cell);
void fit_seg(fitter& f, const seg& s);
void fit_disc(fitter& f, const circ& c);
void fit_box(fitter& f, const box& b);

struct spot {
    box b;
    bool leader;   // away from its object: a line leads to it
    seg line;
};
// A place for a label of w x h beside the object at (x, y) of radius r, off `keepout`
// when it is given: clear of everything beside it, else clear of discs and labels (a
// halo keeps it readable over lines), else farther away on a leader line; never none.
// Taken into the fitter.
spot fit_label(fitter& f, double x, double y, double r, double w, double h, const box* keepout = nullptr);
// Beside the object and clear of everything, or nothing (*out untouched, false).
bool fit_beside(fitter& f, double x, double y, double r, double w, double h, box* out);

// ---- The located points as drawn (svgpoints.cpp).
struct shown {
    point p;            // numbered in the order of the reports
    bool inside;        // within the frame; else a marker on its border
    double bx, by;      // where it is drawn, graph coordinates
    double ux, uy;      // outside: the page direction towards the point
    std::vector<ray> rays;   // from where it is drawn
};

std::vector<shown> placepoints(const frame& f, const std::vector<point>& pts, const pagemap& m);
std::string answer(const list_rebro* e);   // "ребро (..)–(..)" or "отсутствует"
// A marker outside the frame: its tip and the two corners of its base, page coordinates.
void farmarker(const shown& q, const pagemap& m, const sizes& z, double* xy);
void writepoint(const shown& q, const pagemap& m, const sizes& z);
void writefar(const shown& q, const pagemap& m, const sizes& z);
void writelabel(const std::string& text, const spot& s, const sizes& z);

// ---- The rest of the page (svgpage.cpp).
void writehead(const box& all, const std::string& title, const sizes& z, const pagemap& m);
// The legend laid out from the top left (x, y) in rows at most `width` wide; its extent
// goes to *ext. Written only when `write`.
void legend(double x, double y, double width, const sizes& z, bool write, box* ext);
// The table of the points from the top left (x, y), in blocks side by side within
// `width`; its extent goes to *ext. Written only when `write`.
void table(const std::vector<shown>& pts, double x, double y, double width, const sizes& z,
           bool write, box* ext);
}  // namespace svgpic
