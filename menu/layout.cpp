// The window origins of the fixed layout (set by the shell's makescr).
#include "menu/layout.h"

point dwin;
point vwin;
