// The texts the computation writes into the results text (task/report.cpp): an edge, the
// printout of a tree, one query's report lines; and the query that writes them (task/query.cpp).
#pragma once
#include <string>

#include "geometry/geometry.h"

void ansreb(const list_rebro* reb);
void treeans(const list_knots* rtr);
// The preprocessing's printout: its heading, then the tree rtr (treeans).
void treeprint(const list_knots* rtr);
// One query report for the point (x, y): search, the point and its answers appended to the
// record of what was found (geometry/located.h), bell, the three report lines.
void locreport(float x, float y);
// The text of a number of an edge or a query point as the reports write it (the value zero
// as " 0"), NUL-terminated in buf (24 bytes at least); returns its length.
int coordtext(float v, char* buf);
// The three report lines of the point (x, y) with the boundaries a search found.
void reporttext(float x, float y, const list_rebro* lt, const list_rebro* rt);
// A node's first line of the printout as text, CP866: " Ребро :  a:  x>10  y> 0    b:  x>30
// y>20" for an edge node's edge, else " Медиана : 10" for a median node's split value y.
std::string printline(const list_rebro* edge, float y);
