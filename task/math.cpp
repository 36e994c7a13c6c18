// The computation as the shell calls it (built in a later step).
#include "task/math.h"

void prginst() {}
void prglocal() {}
void parkdata() {}
