// The form editor behind the menu-bar entry for input data.
#pragma once

int input();
int into();
void appdigit(int i);
int enter();
int pointinit(int mode);
