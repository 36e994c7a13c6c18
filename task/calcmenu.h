// The calculation menu and the keys of the results view (the text itself is task/results.h).
#pragma once

void calcinit();
// Forgets the menu and the last search (park releases every block).
void calcmenu_reset();
int calc();
