// The texts the computation writes into the results text (task/query.cpp): an edge, the
// printout of a tree, one query's report.
#pragma once
#include "geometry/geometry.h"
#include "task/report.h"

void ansreb(const list_rebro* reb);
void treeans(const list_knots* rtr);
// One query report for the point (x, y): search, the point and its answers appended to the
// record of what was found (geometry/located.h), bell, the three report lines.
void locreport(float x, float y);
// The three report lines of the point (x, y) with the boundaries a search found.
void reporttext(float x, float y, const list_rebro* lt, const list_rebro* rt);
