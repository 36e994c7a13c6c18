// The task description and the working state it installs, shared by the input, task and
// save modules.
#pragma once
#include "console/types.h"

extern const char* flname;
extern int dstatrow, ddynrow, dstatelem, ddynelem;
extern int limdblk;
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
