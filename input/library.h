// The input-data library: index and data files, the source menu, loading and storing.
#pragma once

struct statmenu;

extern char* buflib;
extern char** datlib;
extern int numlib;
extern statmenu* dinpmnu;

void readlib();
void inpinit();
int inpmenu();
int inpload(int i);
void svdata();

// Creates (or empties) the plain file `name` and writes the n bytes of buf into it.
// 1 when every byte reached the file; 0 otherwise, and a partly written file is removed.
// A name that is not a regular file (a directory, a device, a pipe) is refused.
int wrfile(const char* name, const char* buf, long n);
