// Line-window cursor movement over chains of lines, scrolling the window as needed.
#pragma once
#include "console/types.h"

void curup(int i, int x1, int y1, int wc, int wr, list* mem, int* l1, int* vr, int* dr, int atr);
void curdn(int i, int x1, int y1, int wc, int wr, int maxr, list* mem, int* l1, int* vr, int* dr,
           int atr);
