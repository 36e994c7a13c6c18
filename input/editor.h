// The form editor behind the menu-bar entry for input data.
#pragma once

int input();
// Forgets the field the editor stood on (park releases every block).
void editor_reset();
int into();
void appdigit(int i);
int enter();
int pointinit(int mode);
