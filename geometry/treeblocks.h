// The blocks of three levels of a tree built from ranks, in which the fast descent takes
// points that come scattered (internal to geometry/treedescent.cpp and treeblocks.cpp).
#pragma once

struct qnode;
struct pool;

// The blocks of the descent array flat of count nodes, from the pool, or none when they
// would not stay within a core's own caches.
const void* makeblocks(const qnode* flat, int count, pool* nodes);
// The ranks of the boundaries of (x, y), which lies within the tree's vertical extent, into
// *lt and *rt as the node by node descent gives them; false, with nothing done, where the
// blocks cannot vouch for the answer (a point near an edge's line, or not whole-numbered):
// the node by node descent decides it then.
bool blockfind(const void* blocks, float x, float y, int* lt, int* rt);
