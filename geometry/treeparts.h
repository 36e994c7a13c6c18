// What the parts of the search tree share (internal to geometry/tree.cpp, rankedtree.cpp and
// treedescent.cpp): the pools of the trees built from ranks, which the release of a tree,
// the count of its tracked blocks and the fast descent must know, and the record of the steps that
// both constructions write when asked (geometry/buildlog.cpp).
#pragma once
#include <vector>

#include "geometry/buildrecord.h"
#include "geometry/geometry.h"
#include "geometry/order.h"
#include "textmem/pool.h"

namespace treepool {
// The nodes of a tree built from ranks come from a pool of its own, released with the tree.
struct pooled {
    const list_knots* root;
    pool nodes;
    int edges;               // edges of the graph it was built for
    int count;               // its nodes
    qnode* flat = nullptr;   // made when first asked for
    void* fast = nullptr;    // the fast descent's tables (geometry/treedescent.cpp), made on the first query
};

// A pooled node carries the rank of its edge behind it (the node is the first member, so
// the two share their address).
struct rnode {
    list_knots k;
    int rank;
};

extern std::vector<pooled> pools;   // one per live tree built from ranks
extern int threads;                  // what a construction and its descent array may use (treethreads)

// The tree trapezium gives over bymin..bymax for a chain of the whole edge list.
list_knots* wholeband();
}  // namespace treepool

namespace treelog {
// The record being written, none when nobody asked: then the constructions only test it.
extern buildlog* log;
// The median node whose half the next slab is: set before each of its two constructions.
extern int cutstep;
extern bool cutupper;

void start(buildlog* to);   // a construction begins, recording into `to` (none: not at all)
// A slab with edges begins: its record, whose crossing edges the construction then gives
// left to right with slabedge; returns its index.
int openslab(float lo, float hi, int inner);
inline void slabedge(const list_rebro* r) {
    log->edges.push_back(r);
    ++log->slabs.back().count;
}
// A node made in the slab: returns its step.
int made(int slab, const list_knots* k, const list_rebro* edge, float y, int at, int group);
// The construction of the tree `root` has ended: its steps numbered by the places of their
// nodes in the printout's walk, and the recording stopped.
void finish(const list_knots* root);
}  // namespace treelog
