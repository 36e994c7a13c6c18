// The point-location computation as the shell calls it: preprocessing of the current
// input values, one point query, release of the model. The geometry is geometry/geometry.h.
#pragma once

void prginst();
// The graph and the search tree of the value string dsyms, without the printout.
void prgbuild();
void prglocal();
void parkdata();
