// The grid of starting places of the fast descent over a tree built from ranks (internal
// to geometry/treedescent.cpp and descentgrid.cpp).
#pragma once

struct qnode;
struct pool;

// A cell of the grid: the node where the descent of every point of the cell goes on, and
// the boundaries the nodes above it gave; node -1 when they are the answer itself.
struct startcell {
    int node, lt, rt;
};

// Square cells of a side that is a power of two over the graph's extent; a point's cell is
// ((x - x0) / side, (y - y0) / side) rounded down, row by row from y0.
struct descentgrid {
    double x0 = 0, y0 = 0, inv = 0;   // the grid's lower left corner, 1 / side
    int nx = 0, ny = 0;
    const startcell* cells = nullptr;
};

// The grid of the descent array flat of count nodes, from the pool; none (nx 0) for a tree
// without edge nodes.
descentgrid makegrid(const qnode* flat, int count, pool* nodes);
