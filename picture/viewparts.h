// The parts of the on-screen picture (used by task/view.cpp): the plot of segments and
// points, the camera and its cursor over a grid of dot cells, the pure drawing into that
// grid (viewdraw.cpp), the scene (picture/scene.h) as segments in the view's inks
// (viewscene.cpp), the descent of a point step by step (viewsteps.cpp) and the cells on the
// page (viewcells.cpp).
#pragma once
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "picture/scene.h"

namespace viewpic {
// Inks in rising strength: where several meet in one cell, the strongest gives its colour.
// The node compared in a step outranks the boundaries, which it often is; an edge being
// drawn or moved (the draft) outranks every line.
enum ink : unsigned char { i_none, i_drop, i_cut, i_edge, i_ray, i_left, i_right, i_node, i_draft, i_point, i_inks };
enum dash : unsigned char { d_solid, d_dotted, d_dashed };

struct segment {
    double x0, y0, x1, y1;
    unsigned char ink, dash;
};

// What the view draws: the scene's lines in the view's inks, its points, and where a
// point is chosen or walked, its rays and boundaries and the region of the step.
struct plot {
    std::vector<segment> segs;
    std::vector<pic::point> pts;
    int chosen = -1;     // the point whose number stands out
    bool lit = false;    // region is highlighted
    pic::region region{};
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

// The view: camera, grid, and the cursor: the whole-numbered point it stands on and that
// point's cell (cellof), which always lies on the grid. The cell is where a point at the
// cursor is drawn, at every zoom; the point is what the comment window shows and Enter
// locates.
struct viewer {
    grid g;
    camera cam;
    int col, row;
    gpoint at{0, 0};
};

// The plot drawn into g.cols * g.rows cells, row by row from the top.
void draw(const plot& s, const viewer& v, std::vector<cell>& out);

gpoint centre(const viewer& v, int col, int row);   // the graph point a cell shows
// The whole-numbered point a cell stands for: the one nearest its centre among those in
// the cell (a cell a unit wide or more holds one), else the one nearest its centre.
gpoint picked(const viewer& v, int col, int row);
bool cellof(const viewer& v, double x, double y, int* col, int* row);
// Fits x0..x1 x y0..y1 into the grid with a margin, the cursor on the point of its middle
// cell.
void fit(viewer& v, double x0, double y0, double x1, double y1);
// Moves the cursor by dcol, drow: by cells where a cell spans a unit or more, else by
// units, so that it always comes to another whole-numbered point; past the grid's edge the
// camera follows by whole cells.
void move(viewer& v, int dcol, int drow);
void jump(viewer& v, int col, int row);   // the cursor onto the point of a cell of the grid
// The cursor onto the whole-numbered point (x, y) at the same zoom; where that point's cell
// lies off the grid, the camera centred on it first.
void bring(viewer& v, double x, double y);
// The picture dragged: the camera moved by whole cells so that the cursor's point comes to
// the cell col, row (within the grid), the cursor with it.
void pan(viewer& v, int col, int row);
// The graph box a cell of the grid covers.
struct cellbox {
    double x0, y0, x1, y1;
};
cellbox boxof(const viewer& v, int col, int row);
// Scales by f (2: twice as near) around the cursor: its point stays under it, in its cell.
void zoom(viewer& v, double f);
gpoint cursor(const viewer& v);   // the cursor's point

// ---- The scene as the view draws it (viewscene.cpp).
// The dropped edges, the median cuts across the regions and the edges, in their inks.
std::vector<segment> lines(const pic::scene& s);
// The point's boundaries and its rays to them, in the band; a ray that meets no edge runs
// on past the picture's side, however far the view is moved.
void answers(const pic::scene& s, const pic::point& p, std::vector<segment>& segs);

// ---- The descent of a point, node by node (viewsteps.cpp).
struct step {
    const list_knots* node;
    pic::region region;  // the node's region, before its decision
    bool right;          // edge node: the point lies right of it; median node: above
};
// The nodes the search visits for (x, y) in order, and its answer in *lt and *rt; none
// when the point lies outside the band of the graph.
std::vector<step> descent(const list_knots* root, float x, float y, const list_rebro** lt,
                          const list_rebro** rt);
std::string edgetext(const list_rebro* e);            // "(x,y)-(x,y)", CP866
// Step number of total for the point (x, y): "Шаг 3 из 7: ребро (90,5)-(95,60), точка слева",
// "Шаг 1 из 7: медиана y = 50, точка выше"; edge and median nodes counted alike.
std::string steptext(const step& s, int number, int total, float x, float y);
std::string pointname(const pic::point& p);             // "Точка 2 (51,47)"
// Before the first step: the point named and its steps counted.
std::string walkstart(const pic::point& p, int steps);
std::string answertext(const list_rebro* lt, const list_rebro* rt);   // "левая ..., правая ..."
using pic::whole;

// ---- The cells on the page (viewcells.cpp).
enum dotmode { m_braille, m_half, m_plain };
dotmode dotmode_now();   // what the terminal's encoding shows
// The grid at page row top, column left; the cursor's cell in reverse (where there is a
// cursor: a picture beside another screen has none), mono: the monochrome look's attributes.
void putcells(const std::vector<cell>& cells, const viewer& v, int top, int left, dotmode m, bool mono,
              bool cursor = true);
}  // namespace viewpic
