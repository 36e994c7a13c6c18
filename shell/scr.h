// The fixed screen layout and the window origins.
#pragma once
#include "menu/layout.h"   // dwin, vwin: the window origins makescr sets
void makescr();
