// The calculation menu and the results view (built in a later step).
#include "task/results.h"

const char* calc_flags = "10";
int loc_flag = 1;
list* varea0;
list* varea1;
int vmrow;

void calcinit() {}
int calc() { return 0; }
void locout() {}
