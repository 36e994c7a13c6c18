// Scrolling list menus (built in a later step).
#include "menu/menu.h"

statmenu* menudyninit(const char* const*, int, int, int, int, int) { return nullptr; }
int menudynact(const char* const*, statmenu*) { return -1; }
