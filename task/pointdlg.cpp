// The point-entry dialog (built in a later step).
#include "task/pointdlg.h"

int askpoint(int, float*, float*) { return 0; }
int numeq(const char*) { return 0; }
