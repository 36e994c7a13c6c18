// Line-window cursor movement (built in a later step).
#include "console/cursor.h"

void curup(int, int, int, int, int, list*, int*, int*, int*, int) {}
void curdn(int, int, int, int, int, int, list*, int*, int*, int*, int) {}
