// What the two halves of the search tree share (internal to geometry/tree.cpp and
// geometry/rankedtree.cpp): the pools of the trees built from ranks, which the release of a
// tree and the count of its blocks must know.
#pragma once
#include <vector>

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
    void* blocks = nullptr;  // the search's blocks (treedescent.cpp), made on the first query
};

// A pooled node carries the rank of its edge behind it (the node is the first member, so
// the two share their address).
struct rnode {
    list_knots k;
    int rank;
};

extern std::vector<pooled> pools;   // one per live tree built from ranks
}  // namespace treepool
