// Help pages (built in a later step: the topic menu and its three pages).
#include "shell/help.h"

void helperinit() {}
int helper() { return 0; }
