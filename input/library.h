// The input-data library: index and data files, the source menu, loading and storing.
#pragma once

struct statmenu;

extern char* buflib;
extern char** datlib;
extern int numlib;
extern statmenu* dinpmnu;

void readlib();
// Forgets the index and the source menus without releasing them (park releases every
// block).
void library_reset();
void inpinit();
int inpmenu();
int inpload(int i);
void svdata();

