// The left-to-right order of the edge list as one ranking, for input on which lefter is a
// consistent order (used by the tree construction; the geometry's public face is
// task/geometry.h).
#pragma once
#include <vector>

// Ranks of the edges of listreb, in list order, such that for any two edges that share a
// stretch of height lefter(r1, r2) is 1 exactly when r1's rank is the smaller. False, with
// no ranks, when that cannot be vouched for: coordinates that are not whole numbers of at
// most 32767, edges that cross, touch other than at a shared end or overlap, or an end
// whose side of another edge the single-precision test of cmpvr gets wrong.
bool edgeranks(std::vector<int>* rank);
