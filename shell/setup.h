// Start-up: entering and leaving the display state, the access check, the order of the
// subsystems' initialisation.
#pragma once

void setup(int own);
void oldscreen(const char* mode);
