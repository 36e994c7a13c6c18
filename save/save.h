// The save menu, the text export to ".res" files and the picture exports to ".svg" files.
#pragma once
#include "console/types.h"

void saveinit();
// Forgets the save menu (park releases every block).
void save_reset();
int save();
void svarea(int mode, list* adr1, int row1, list* adr2, int row2);
void svpicture();
void svtree();    // the picture of the search tree
void svgraph();   // the edges of the input as a plain edge file
