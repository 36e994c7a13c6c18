// The calculation menu and the results view.
#pragma once
#include "console/types.h"

extern const char* calc_flags;
extern int loc_flag;
extern list* varea0;
extern list* varea1;
extern int vmrow;

void calcinit();
int calc();
void locout();
