// The input-data library (built in a later step).
#include "input/library.h"

char* buflib;
char** datlib;
int numlib;
statmenu* dinpmnu;

void readlib() {}
void inpinit() {}
int inpmenu() { return -1; }
int inpload(int) { return 0; }
void svdata() {}
