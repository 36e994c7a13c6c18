// What the parts of the picture share (internal to task/svg*.cpp): the document text and
// its marks (svgdoc.cpp), the model read from the graph, the tree and the results
// (svgmodel.cpp), and the labels that fit (svgfit.cpp).
#pragma once
#include <string>
#include <vector>

#include "console/types.h"
#include "task/geometry.h"

namespace svgpic {
// ---- The document text, one growing tracked block.
void doc_start();                 // an empty document
char* doc_take(long* len);        // the document, handed over with its length
void putn(const char* s, long n);
void put(const char* s);
void put(const std::string& s);
std::string num(double v);        // ten significant digits, without the locale
std::string whole(double v);
void attr(const char* name, double v);
void puttext(double x, double y, const std::string& s, const char* cls, const char* anchor = nullptr);
void segline(const char* cls, double x0, double y0, double x1, double y1, const std::string& title);
void rect(const char* cls, double x, double y, double w, double h);
void circle(const char* cls, double x, double y, double r, const std::string& title);

// ---- The model as the picture needs it.
struct qpoint {
    float x, y;
    const list_rebro* lt;
    const list_rebro* rt;
};

struct dropped {
    float x0, y0, x1, y1;
    bool horizontal;   // else a repeat of an edge given before
};

struct region {
    double lo, hi;           // the slab's heights
    const list_rebro* l;     // its boundary edges, none for the frame's sides
    const list_rebro* r;
};

struct cut {
    double y, x0, x1;
};

struct frame {
    double x0, x1, y0, y1;
    bool band;               // the graph has edges: y0..y1 is its band
};

double xat(const list_rebro* e, double y);
double side(const frame& f, const list_rebro* e, double y, bool left);
std::vector<dropped> readdropped(const char* values);
std::vector<qpoint> readpoints(const list* text, int rows);
void walk(const list_knots* k, region g, const frame& f, std::vector<region>& traps,
          std::vector<cut>& cuts);
frame makeframe(const std::vector<dropped>& drop, const std::vector<qpoint>& pts);

// ---- Labels that fit: a label is placed only where it meets no edge, ray, point or
// label placed before.
struct box {
    double x0, y0, x1, y1;
};
struct seg {
    double x0, y0, x1, y1;
};
struct circ {
    double x, y, r;
};
struct label {
    double x, y;        // where the text starts (its baseline's left end)
    std::string text;
    const char* cls;
};

bool overlaps(const box& a, const box& b);
bool meets(const box& b, const seg& s);
bool meets(const box& b, const circ& c);
int chars(const std::string& s);
double textwidth(const std::string& s, double size);

struct fitter {
    std::vector<seg> segs;
    std::vector<circ> circs;
    std::vector<box> taken;
    double size, gap;
    std::vector<label> placed;

    bool fits(const box& b) const {
        for (const box& t : taken)
            if (overlaps(b, t)) return false;
        for (const circ& c : circs)
            if (meets(b, c)) return false;
        for (const seg& s : segs)
            if (meets(b, s)) return false;
        return true;
    }

    // Tries the four corners around (x, y), upper right first.
    void place(double x, double y, double clear, const std::string& text, const char* cls) {
        double w = textwidth(text, size), h = size;
        double d = clear + gap;
        const double at[4][2] = {{d, d}, {-d - w, d}, {d, -d - h}, {-d - w, -d - h}};
        for (auto& o : at) {
            box b{x + o[0], y + o[1], x + o[0] + w, y + o[1] + h};
            if (!fits(b)) continue;
            taken.push_back(b);
            // The baseline sits a fifth of the size above the box's foot, for descenders.
            placed.push_back({b.x0, b.y0 + 0.2 * h, text, cls});
            return;
        }
    }
};
}  // namespace svgpic
