// The save menu and the text export to ".res" files.
#pragma once
#include "console/types.h"

void saveinit();
int save();
void svarea(int mode, list* adr1, int row1, list* adr2, int row2);
