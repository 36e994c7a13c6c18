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
// The text of a number of an edge or a query point as the reports write it (the value zero
// as " 0"), NUL-terminated in buf (24 bytes at least); returns its length.
int coordtext(float v, char* buf);
// The three report lines of the point (x, y) with the boundaries a search found.
void reporttext(float x, float y, const list_rebro* lt, const list_rebro* rt);
