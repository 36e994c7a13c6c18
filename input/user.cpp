// The task description and the working state it installs.
#include "input/user.h"

const char* flname = "d_s_2";
int dstatrow, ddynrow, dstatelem, ddynelem;
int limdblk;
char* dsyms;
int dsymnum;
line* dstatblk;
vars* dstatvars;
line* ddynblk;
vars* ddynvars;
char* main_flags;
char* save_flags;
int change_flag = 1;
int step2_flag = 0;

static char start_main_flags[] = "0101";
static char start_save_flags[] = "0000";

// Until the form templates are built here, only the flags are set.
void install() {
    main_flags = start_main_flags;
    save_flags = start_save_flags;
}
