// Screen-line blocks: template blocks and field tables, runs of chained lines, filling a
// run from a template (empty or from a value string), releasing a chain.
#pragma once
#include "console/types.h"

void fulldata(int row, int elem, const char* const* shab, const char* lty, line** blk,
              vars** vdef, int wcol, int vatr, int tatr);
int getblock(list** adr0, list** adr1, int size);
// The number of edges: the value of the count field (type 2) that writeblock last filled,
// also set by the form editor.
extern int limdblk;
void writeblock(const line* blk, const vars* vdef, const char** lch, int row, int wcol, int elem,
                list* adr, int atr);
void clmem(list* area, int mrow);
// Forgets the template line being built and the count (park releases every block).
void blocks_reset();
