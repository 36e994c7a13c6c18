// Screen-line blocks (built in a later step).
#include "textmem/blocks.h"

void fulldata(int, int, const char* const*, const char*, line**, vars**, int, int, int) {}
int getblock(list**, list**, int) { return 0; }
void writeblock(const line*, const vars*, const char**, int, int, int, list*, int) {}
void clmem(list*, int) {}
