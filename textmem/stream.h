// The text stream: reading values one by one from a value string, and writing texts into
// a growing chain of 78-cell lines.
#pragma once
#include "console/types.h"

void mreadon(const char* ls);
char* mread();
void moutini(list* adr, int atr);
void moutstr(int x, int y, const char* str, int tatr, int fatr);
void moutpark(list** area1, int* mrow);
