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
// Loads set i of the list (1..numlib) into the form's data: 1, or 0 with the reason shown.
int inpload(int i);
void svdata();
// Stores the value string as a new set, its description asked for with defdesc (the new
// data file's name when null) as the default: the set's number, 0 when nothing was stored
// (the reason shown), -1 when the user left the description with Esc.
int storeset(const char* values, const char* defdesc);
// The index could not be read this run: says so and is true, and the caller writes nothing.
bool refused();
// The form's data become the value string buf of num values (a tracked block, taken over).
void takevalues(char* buf, int num);

