// What the parts of the on-screen picture share (picture/view*.cpp and task/view.cpp): the scene
// of segments and points, the camera and its cursor over a grid of dot cells, the pure
// drawing into that grid (viewdraw.cpp), the scene read from the model (viewscene.cpp), the
// descent of a point step by step (viewsteps.cpp) and the cells on the page (viewcells.cpp).
#pragma once
#include <string>
#include <vector>

#include "console/types.h"
#include "geometry/geometry.h"

namespace viewpic {
// Inks in rising strength: where several meet in one cell, the strongest gives its colour.
// The node compared in a step outranks the boundaries, which it often is.
enum ink : unsigned char { i_none, i_drop, i_cut, i_edge, i_ray, i_left, i_right, i_node, i_point, i_inks };
enum dash : unsigned char { d_solid, d_dotted, d_dashed };

struct segment {
    double x0, y0, x1, y1;
    unsigned char ink, dash;
};

struct spot {            // a located point, numbered as its report in the results text
    double x, y;
    int number;
    const list_rebro* lt;
    const list_rebro* rt;
};

struct area {            // a slab lo..hi between two edges (none: open to that side)
    double lo, hi;
    const list_rebro* l;
    const list_rebro* r;
};

struct scene {
    std::vector<segment> segs;
    std::vector<spot> spots;
    int chosen = -1;     // the spot whose number stands out
    bool lit = false;    // region is highlighted
    area region{};
};

struct grid {
    int cols, rows;      // cells
    int dw, dh;          // dots per cell: 2 x 4 (braille) or 1 x 2 (halves, plain)
};

struct camera {
    double x0, y1;       // the graph point at the grid's top left corner
    double u;            // graph units per dot; dots are square
};

struct cell {
    unsigned char dots;  // bit dw * row + column of each dot lit
    unsigned char ink;   // the strongest ink among them; i_point: a located point's cell
    bool region;         // the cell's centre lies in the highlighted region
    bool chosen;         // the chosen point's cell or a digit of its number
    char label;          // a digit of a point's number drawn over the dots, or 0
};

struct gpoint {
    double x, y;
};

// The view: camera, grid and the cursor's cell, which always lies on the grid.
struct viewer {
    grid g;
    camera cam;
    int col, row;
};

double xat(const list_rebro* e, double y);
bool inside(const area& a, double x, double y);
// The scene drawn into g.cols * g.rows cells, row by row from the top.
void draw(const scene& s, const viewer& v, std::vector<cell>& out);

gpoint centre(const viewer& v, int col, int row);   // the graph point a cell shows
gpoint picked(const viewer& v, int col, int row);   // ... in whole numbers, as a query takes it
bool cellof(const viewer& v, double x, double y, int* col, int* row);
// Fits x0..x1 x y0..y1 into the grid with a margin, the cursor on its middle cell.
void fit(viewer& v, double x0, double y0, double x1, double y1);
// Moves the cursor by cells; past the grid's edge the camera follows by whole cells.
void move(viewer& v, int dcol, int drow);
void jump(viewer& v, int col, int row);   // the cursor onto a cell of the grid
// Scales by f (2: twice as near) around the cursor: its graph point stays under it.
void zoom(viewer& v, double f);
gpoint cursor(const viewer& v);

// ---- The model as the view needs it (viewscene.cpp).
struct extent {
    double x0, y0, x1, y1;
};
extent graphbox(const char* values);   // the graph's vertices and dropped edges
// The edges, the median cuts across their regions and the dropped edges of values.
std::vector<segment> basescene(const char* values, const extent& box);
// The points of the reports in the results text, each with its two answers.
std::vector<spot> readspots(const list* text, int rows);
// The chosen spot's boundaries and its rays to them (past the picture's side where none).
void answers(const spot& p, std::vector<segment>& segs);

// ---- The descent of a point, node by node (viewsteps.cpp).
struct step {
    const list_knots* node;
    area region;         // the node's region, before its decision
    bool right;          // edge node: the point lies right of it; median node: above
};
// The nodes the search visits for (x, y) in order, and its answer in *lt and *rt; none
// when the point lies outside the band of the graph.
std::vector<step> descent(const list_knots* root, float x, float y, const list_rebro** lt,
                          const list_rebro** rt);
std::string edgetext(const list_rebro* e);            // "(x,y)-(x,y)", CP866
std::string steptext(const step& s, int number, float x, float y);
std::string answertext(const list_rebro* lt, const list_rebro* rt);   // "левая ..., правая ..."
std::string whole(double v);

// ---- The cells on the page (viewcells.cpp).
enum dotmode { m_braille, m_half, m_plain };
dotmode dotmode_now();   // what the terminal's encoding shows
// The grid at page row top, column left; the cursor's cell in reverse, mono: the
// monochrome look's attributes.
void putcells(const std::vector<cell>& cells, const viewer& v, int top, int left, dotmode m, bool mono);
}  // namespace viewpic
