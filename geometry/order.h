// The left-to-right order of the edge list as one ranking, for input on which lefter is a
// consistent order (used by the tree construction; the geometry's public face is
// geometry/geometry.h).
#pragma once
#include <vector>

// Ranks of the edges of listreb, in list order, such that for any two edges that share a
// stretch of height lefter(r1, r2) is 1 exactly when r1's rank is the smaller. False, with
// no ranks, when that cannot be vouched for: coordinates that are not whole numbers of at
// most 32767, or edges that cross, touch other than at a shared end or overlap.
bool edgeranks(std::vector<int>* rank);

// The same sweep as a bare check of n edges of four whole numbers each (lower end, upper
// end: ay < by, every coordinate within -32767..32767), exact throughout: true when two of
// them cross, touch other than at a shared end or overlap, with the first such pair the
// sweep meets from the lowest height up in *i and *j (indices into v's edges).
bool firstmeet(const int* v, int n, int* i, int* j);

struct list_knots;
struct list_rebro;

// A node of the descent array of a tree built from ranks: the tree in preorder, each
// node's left child right after it, the edge's lower end, run and rise at hand.
struct qnode {
    float y;             // median node: the split value
    float ax, ay;        // edge node: the lower end
    float dx, dy;        // edge node: upper end less lower end (exact: whole numbers)
    int right;           // index of the right child, -1 for none
    int rank;            // edge node: the edge's rank, 0 to edges - 1
    unsigned char kind;  // 0 median node, 1 edge node, 2 vertical edge node
    unsigned char left;  // 1 when a left child follows
    list_rebro* reb;
};

// The descent array of a tree that maketree built from ranks, made on the first call and
// released with the tree, and the number of edges its ranks run over; none for any other
// tree.
const qnode* descent(const list_knots* root, int* edges);
