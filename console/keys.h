// Key reading with the system's key codes, layout-independent hot keys, and the small
// string builders (each returns new tracked memory the caller releases with sfree).
#pragma once
#include "console/types.h"

enum : int {
    k_bs = 8, k_tab = 9, k_space = 32,
    k_enter = 500, k_esc = 501, k_shtab = 515, k_altx = 545,
    k_f1 = 559, k_f10 = 568,
    k_home = 571, k_up = 572, k_pgup = 573, k_left = 575, k_right = 577,
    k_end = 579, k_down = 580, k_pgdn = 581, k_ins = 582, k_del = 583,
    k_cleft = 615, k_cright = 616, k_cend = 617, k_chome = 619,   // Ctrl+Left, Ctrl+Right, ...
    k_cup = 641, k_cdown = 645,    // Ctrl+Up, Ctrl+Down
};

// Every key wait of the system; Alt+X and a termination signal end the program (they throw
// an ending for the shell).
// Keys getsym has returned (or waited for) so far.
extern long keycount;
int getsym();
uchar keytohot(uchar a);
int is_in(const char* s, int c);
int equal(const char* a, const char* b);
int equalhot(const char* a, const char* b);

char* makestr(const char* a, const char* b);
char* makeitoa(int i);
// The input-data library's name: the index is flname.fls, set i's data flname.di.
extern const char* flname;
char* makefln(int i);
char* makenote(int i, const char* note);
