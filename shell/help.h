// Help pages: the topic menu and the three framed pages.
#pragma once

void helperinit();
// Forgets the help menus (park releases every block).
void helper_reset();
int helper();
// The lines of help page k (0..2) and their number.
const char* const* helppage(int k, int* count);
