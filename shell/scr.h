// The fixed screen layout and the window origins.
#pragma once
#include "console/types.h"

extern point dwin;   // first interior cell of the data window
extern point vwin;   // first interior cell of the results window
void makescr();
