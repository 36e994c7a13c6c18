// Pull-down menus and help windows (built in a later step).
#include "menu/menu.h"

statmenu* menustatinit(const char* const*, const char*, int, int, int, int, int) { return nullptr; }
int menustatact(const char* const*, const char* const*, const char*, statmenu*) { return -1; }
statmenu* helpwininit(const char* const*, const char*, int) { return nullptr; }
void helpwinact(const char* const*, statmenu*, int, int) {}
