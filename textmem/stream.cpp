// The text stream (built in a later step).
#include "textmem/stream.h"

void mreadon(const char*) {}
char* mread() { return nullptr; }
void moutini(list*, int) {}
void moutstr(int, int, const char*, int, int) {}
void moutpark(list**, int*) {}
