// The form chain (built in a later step).
#include "input/form.h"

list* darea0;
list* darea1;
int dmrow;
int dblknum;

void inpmem() {}
void restvar() {}
char* inpdata() { return nullptr; }
void getvars(char**, int, int, int*, const vars*, const list*) {}
