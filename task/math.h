// The point-location computation as the shell calls it: preprocessing of the current
// input values, one point query, release of the model. The geometry is geometry/geometry.h.
#pragma once
#include <vector>

void prginst();
// The graph and the search tree of the value string dsyms, without the printout; or of the
// values valedges gives for it (textmem/values.h), where the caller has them already.
void prgbuild();
void prgbuild(const std::vector<int>& values);
void prglocal();
void parkdata();
