// The origins of the fixed layout's two windows, by which the dialogs and the results
// view place themselves; the shell's layout sets them.
#pragma once
#include "console/types.h"

extern point dwin;   // first interior cell of the data window
extern point vwin;   // first interior cell of the results window
