// The calculation menu and the results view.
#pragma once
#include "console/types.h"

extern const char* calc_flags;
extern int loc_flag;
extern list* varea0;
extern list* varea1;
extern int vmrow;

void calcinit();
// Forgets the results text and the menu (park releases every block).
void results_reset();
int calc();
void locout();
// The report of the point (x, y) appended as locout appends the point dialog's.
void locat(float x, float y);
