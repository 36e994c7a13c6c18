// The search tree as the pictures draw it: its nodes in the printout's order with their
// labels and regions (treemodel.cpp), laid out by depth with folded subtrees
// (treelayout.cpp), the tree view's state and the moves through it (treeview.cpp), and a
// frame of it in cells with a map of the whole tree (treeframe.cpp). Pure: no screen, key
// or file code.
#pragma once
#include <string>
#include <vector>

#include "geometry/geometry.h"

namespace treepic {
struct node {
    const list_knots* k;
    int parent, left, right;   // indices into shape::nodes, -1 for none
    int depth;                 // the root's is 0
    int size;                  // the nodes of its subtree, itself included
    // An edge node: its edge's number in the form, counted from 1, the number the user knows
    // it by (0 when the form holds no such edge).
    int edge;
    std::string label;         // "y=5400" or "р12", CP866
    // Its region, before its decision: the slab lo..hi between the edges l and r (none: the
    // slab is open to that side). A median node halves it, an edge node takes a side of it.
    float lo, hi;
    const list_rebro* l;
    const list_rebro* r;
};

// The nodes in the order of the printout: node i is the printout's node i + 1, each node
// before its left subtree and that before its right one.
struct shape {
    std::vector<node> nodes;
    int levels = 0;            // the depth of the deepest node + 1
    int medians = 0;           // median nodes among them
    std::vector<std::pair<const list_knots*, int>> at;   // the nodes by address
};

// The tree `root` (of the current graph) with the edges numbered as the value string
// `values` lists them: an edge's first entry, in either direction (none: all 0).
shape makeshape(const list_knots* root, const char* values);
int indexof(const shape& s, const list_knots* k);   // -1 when not a node of s
// The node numbers of a descent: the nodes a walk visits, in order (those not in s left out).
std::vector<int> pathof(const shape& s, const std::vector<const list_knots*>& visited);

// ---- The layout: every node that no fold hides gets a place, each depth a row, each node
// a box of its width; parents centred over their children, a lone child to its own side,
// the subtrees as close as their boxes allow. A folded node keeps its subtree hidden and
// shows the count of the hidden nodes under it.
struct layout {
    std::vector<int> x;        // per node: its box's first column, -1 hidden under a fold
    std::vector<int> w;        // per node: its box's width
    // Per node: the columns lo .. hi - 1 of its row that it takes, its box and its branches
    // (or its fold's mark) below it; those of one row never meet and go in the nodes' order.
    std::vector<int> lo, hi;
    int width = 0;             // columns of the whole
    int levels = 0;            // depths shown
    std::vector<std::vector<int>> rows;   // per depth: the nodes shown, left to right
};
std::string foldmark(const node& n);   // under a folded node: "+57", its hidden nodes
// widths: per node, the box of its label; gap: the least room between two boxes.
layout makelayout(const shape& s, const std::vector<char>& folded, const std::vector<int>& widths,
                  int gap);
inline int centre(const layout& l, int i) { return l.x[static_cast<std::size_t>(i)] + l.w[static_cast<std::size_t>(i)] / 2; }

// ---- The tree view: a frame of cols x rows cells over the layout.
enum zoomlevel { z_labels, z_marks, z_whole, z_levels };
enum ink : unsigned char { t_blank, t_branch, t_median, t_edge, t_fold, t_map, t_mapview, t_mapnode };
enum : unsigned char { m_chosen = 1, m_path = 2, m_step = 4 };   // marks of a cell, together

struct tcell {
    unsigned char ch;          // CP866
    unsigned char ink;
    unsigned char mark;        // m_chosen, m_path, m_step
};

struct view {
    int cols = 0, rows = 0;
    int zoom = z_labels;
    int x0 = 0, y0 = 0;        // the layout's cell at the frame's top left (labels and marks)
    int chosen = 0;            // a node shown
    std::vector<char> folded;  // per node
    layout lay;                // for the zoom and the folds
};

bool shown(const view& v, int i);       // node i has a place in the layout: no fold hides it
int rowsper(const view& v);             // frame rows a depth takes: the labels', the branches'
int allrows(const view& v);             // frame rows the whole tree takes
int wholecol(const view& v, int x);     // the whole-width zoom: the frame column of layout column x

// The view of s in a frame of cols x rows: the root chosen, the tree folded at the depth
// from which it would no longer fit the frame's width (at least its two top levels shown).
void openview(view& v, const shape& s, int cols, int rows);
void relayout(view& v, const shape& s);   // after a change of zoom or folds
// The folds that fit the zoom: at the depth from which the tree would no longer fit the
// frame's width (at least its two top levels shown); none over the whole width, where
// every node has a column. The chosen node may be left hidden (choose shows it).
void fitfolds(view& v, const shape& s);
// Folds or unfolds the chosen node's subtree (a node without children stays as it is); the
// chosen node keeps its place in the frame where it can.
void fold(view& v, const shape& s);
void unfoldall(view& v, const shape& s);
// Chooses node i, unfolding what hides it, and brings it into the frame.
void choose(view& v, const shape& s, int i);
// The next node from the chosen one: up to the parent, down to a child (the left one
// first), or to the neighbour shown at the same depth on the left or the right.
enum dir { go_up, go_down, go_left, go_right };
void go(view& v, const shape& s, dir m);
void scroll(view& v, int dcols, int drows);
void setzoom(view& v, const shape& s, int zoom);   // the chosen node kept in the frame
// The frame's cells, row by row from the top: the nodes' labels (or marks), the branches,
// the fold marks, the nodes of `path` marked (the one at `step` the more), the chosen
// node, and, when the tree does not fit the frame, its map in the lower right corner.
void drawtree(const shape& s, const view& v, const std::vector<int>& path, int step, std::vector<tcell>& out);
// Where the view is, in words: "узел 7 из 3636, глубина 4 из 26, видны глубины 1–9" (CP866).
std::string wheretext(const shape& s, const view& v);
// The frame's columns and rows of node i, false when it lies outside the frame.
bool cellof(const view& v, const shape& s, int i, int* col, int* row);
}  // namespace treepic
