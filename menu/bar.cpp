// The menu bar on the top row (built in a later step).
#include "menu/menu.h"

void menulininit(int, int, const char*, const char*, int) {}
int menulinact(const char*, int, int) { return 0; }
void menulineclose() {}
