// The record of the search tree's construction as the construction itself takes its steps:
// the slabs it works on, each with its crossing edges left to right, and every node it
// makes, in the order it makes them. Both constructions write it (geometry/treeparts.h);
// it is asked for through geometry/buildlog.h.
#pragma once
#include <vector>

struct list_knots;
struct list_rebro;

struct buildslab {
    float lo, hi;          // its heights
    int first, count;      // its crossing edges, left to right: edges[first .. first + count)
    int inner;             // its edges with an end strictly inside it
    int cut;               // the step of the median node whose half it is; -1: the graph's band
    bool upper;            // the upper half of that cut (else the lower)
    int depth;             // cuts above it, 0 for the band
};

struct buildstep {
    // The node's number: its place in the printout, where every node's first line (" Ребро
    // : ..." or " Медиана : ...", the lines without the star) comes in the order of a walk
    // from the root, each node before its left subtree and that before its right one. The
    // root is 1.
    int node;
    int slab;                 // where it was made
    const list_rebro* edge;   // an edge node's edge; none for a median node
    float y;                  // a median node's split value
    // Edge node: its place among the slab's crossing edges, from 0. Median node: the
    // crossing edges left of its group (its group lies between crossing edges at - 1 and at).
    int at;
    int group;                // median node: the edges of its group, which both halves take
};

struct buildlog {
    std::vector<buildslab> slabs;
    std::vector<const list_rebro*> edges;
    std::vector<buildstep> steps;
    std::vector<const list_knots*> knots;   // the node each step made, while that tree lives
};
