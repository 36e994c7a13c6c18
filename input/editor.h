// The form editor behind the menu-bar entry for input data.
#pragma once

int input();
// The value string buf of num values (a tracked block, taken over), made elsewhere (the
// picture's editing), becomes the input data as the form's own editing hands its values
// over: the form laid out from it and shown in the data window, the flags as after an
// editing that changed the data.
void takeedited(char* buf, int num);
// Forgets the field the editor stood on (park releases every block).
void editor_reset();
int into();
void appdigit(int i);
int enter();
int pointinit(int mode);
