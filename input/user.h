// The task description and the working state it installs, shared by the input, task and
// save modules.
#pragma once
#include "console/strings.h"  // flname, the library's name, which the file names are built from
#include "console/types.h"
#include "textmem/blocks.h"   // limdblk, the edge count, which the form rendering reads

extern int dstatrow, ddynrow, dstatelem, ddynelem;
extern char* dsyms;
extern int dsymnum;
extern line* dstatblk;
extern vars* dstatvars;
extern line* ddynblk;
extern vars* ddynvars;
extern char* main_flags;
extern char* save_flags;
extern int change_flag;
extern int step2_flag;

void install();
// Forgets the task description and the flags (park releases every block); install()
// puts them back.
void user_reset();
