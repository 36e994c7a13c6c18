// The search tree built with the record of its construction's steps (geometry/buildrecord.h),
// its nodes numbered as the printout of the tree lists them.
#pragma once
#include "geometry/buildrecord.h"

// The tree of maketree (geometry/geometry.h) with its steps into *log (emptied first); the
// same tree, built by the same code, as without a log.
list_knots* maketree(buildlog* log);
// The same by trapezium alone: the same steps.
list_knots* maketree_literal(buildlog* log);
// The steps of the current graph's construction, the tree made for them released again
// (log->knots left empty).
void buildsteps(buildlog* log);
