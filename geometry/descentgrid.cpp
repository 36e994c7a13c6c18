// The grid of starting places of the fast descent: for each cell of a square grid over the
// graph, the node where the descent of every point of the cell goes on, found by taking the
// tree's nodes down for the whole cell while every point of it goes the same way, decided
// exactly on the cell's corners. A query then reads one cell and goes on from there, where
// it would otherwise go down the tree's top levels one cache line and one unforeseeable
// branch at a time.
#include "geometry/descentgrid.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "geometry/order.h"
#include "platform/cpus.h"
#include "textmem/pool.h"

namespace {
// Cells per node of the tree: the cells are then mostly smaller than the regions of the
// leaves, and most points find their answer in their cell alone.
constexpr long cellspernode = 4;
constexpr long maxcells = 1L << 18;
// Grids of at least this many cells are made in bands of rows by several threads at once
// (a large graph's takes about 18 ms alone); a cell's start is its own descent's, whatever
// rectangle it was taken down in, so the bands give the same grid.
constexpr long bandedcells = 1L << 15;
constexpr int mostbands = 8;

struct builder {
    const qnode* q;
    startcell* cells;
    long x0, y0, side;
    int nx;
};

// The way every point of the closed rectangle x0..x1, y0..y1 (whole numbers) goes at node
// n: 1 left, 0 right, -1 not all the same. A median node compares heights exactly; an edge
// node decides the sign of f = (x - ax) dy - (y - ay) dx, "left" where f <= 0, at the four
// corners, where it takes its largest and smallest values over the rectangle. Only a margin
// of 1 at every corner counts: a point of the rectangle that is no whole number has its f
// computed in double precision by the descent, within 2^-17 of the exact one (each product
// is below 2^34 and rounded at most twice, relatively by 2^-53 each), so that it goes the way
// its corners went.
int way(const qnode& n, long x0, long y0, long x1, long y1) {
    if (n.kind == 0) {
        if (static_cast<double>(y1) <= n.y) return 1;
        if (static_cast<double>(y0) > n.y) return 0;
        return -1;
    }
    const long ax = static_cast<long>(n.ax), ay = static_cast<long>(n.ay);
    const long dx = static_cast<long>(n.dx), dy = static_cast<long>(n.dy);
    long lo = 0, hi = 0;
    bool first = true;
    for (long x : {x0, x1})
        for (long y : {y0, y1}) {
            long f = (x - ax) * dy - (y - ay) * dx;
            lo = first ? f : std::min(lo, f);
            hi = first ? f : std::max(hi, f);
            first = false;
        }
    if (hi <= -1) return 1;
    if (lo >= 1) return 0;
    return -1;
}

// The cells i0..i1, j0..j1 (not including the upper bounds) from node k down, the
// boundaries so far l and r.
void resolve(const builder& b, int k, int l, int r, int i0, int j0, int i1, int j1) {
    while (k >= 0) {
        const qnode& n = b.q[k];
        int w = way(n, b.x0 + i0 * b.side, b.y0 + j0 * b.side, b.x0 + i1 * b.side, b.y0 + j1 * b.side);
        if (w < 0) break;
        if (w) {
            if (n.kind) r = n.rank;
            k = n.left ? k + 1 : -1;
        } else {
            if (n.kind) l = n.rank;
            k = n.right;
        }
    }
    if (k < 0 || (i1 - i0 == 1 && j1 - j0 == 1)) {
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i) b.cells[static_cast<std::size_t>(j) * static_cast<std::size_t>(b.nx) + static_cast<std::size_t>(i)] = {k, l, r};
        return;
    }
    // The longer side halved.
    if (i1 - i0 >= j1 - j0) {
        int im = i0 + (i1 - i0) / 2;
        resolve(b, k, l, r, i0, j0, im, j1);
        resolve(b, k, l, r, im, j0, i1, j1);
    } else {
        int jm = j0 + (j1 - j0) / 2;
        resolve(b, k, l, r, i0, j0, i1, jm);
        resolve(b, k, l, r, i0, jm, i1, j1);
    }
}
}  // namespace

descentgrid makegrid(const qnode* flat, int count, pool* nodes) {
    descentgrid g;
    // The extent of the edges' ends: whole numbers of at most 32767 in magnitude.
    long xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    for (int k = 0; k < count; ++k) {
        const qnode& n = flat[k];
        if (!n.kind) continue;
        long ax = static_cast<long>(n.ax), ay = static_cast<long>(n.ay);
        long bx = ax + static_cast<long>(n.dx), by = ay + static_cast<long>(n.dy);
        if (!any) xmin = xmax = ax, ymin = ymax = ay;
        any = true;
        xmin = std::min({xmin, ax, bx});
        xmax = std::max({xmax, ax, bx});
        ymin = std::min({ymin, ay, by});
        ymax = std::max({ymax, ay, by});
    }
    if (!any) return g;
    const long want = std::min(maxcells, std::max(1L, cellspernode * count));
    long side = 1;
    while (((xmax - xmin) / side + 1) * ((ymax - ymin) / side + 1) > want) side *= 2;
    builder b;
    b.q = flat;
    b.x0 = xmin;
    b.y0 = ymin;
    b.side = side;
    b.nx = static_cast<int>((xmax - xmin) / side + 1);
    const int ny = static_cast<int>((ymax - ymin) / side + 1);
    auto* cells = static_cast<startcell*>(palloc(nodes, sizeof(startcell) * static_cast<std::size_t>(b.nx) * static_cast<std::size_t>(ny)));
    b.cells = cells;
    const long all = static_cast<long>(b.nx) * ny;
    const int bands = all < bandedcells ? 1 : std::max(1, std::min({mostbands, cpus_usable(), ny}));
    std::vector<std::thread> threads;
    int made = 1;   // band 0 is this thread's; where no thread can be had, this one goes on
    try {
        threads.reserve(static_cast<std::size_t>(bands));
        for (; made < bands; ++made)
            threads.emplace_back(resolve, std::cref(b), 0, -1, -1, 0, ny * made / bands, b.nx, ny * (made + 1) / bands);
    } catch (...) {   // no thread (or no memory for one): the bands need no memory here
    }
    resolve(b, 0, -1, -1, 0, 0, b.nx, ny / bands);
    for (int k = made; k < bands; ++k) resolve(b, 0, -1, -1, 0, ny * k / bands, b.nx, ny * (k + 1) / bands);
    for (std::thread& t : threads) t.join();
    g.x0 = static_cast<double>(xmin);
    g.y0 = static_cast<double>(ymin);
    g.inv = 1.0 / static_cast<double>(side);
    g.nx = b.nx;
    g.ny = ny;
    g.cells = cells;
    return g;
}
