// The save menu and text export (built in a later step).
#include "save/save.h"

void saveinit() {}
int save() { return 0; }
void svarea(int, list*, int, list*, int) {}
