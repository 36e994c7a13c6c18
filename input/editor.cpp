// The form editor (built in a later step).
#include "input/editor.h"

int input() { return 0; }
int into() { return 0; }
void appdigit(int) {}
int enter() { return 0; }
int pointinit(int) { return 0; }
