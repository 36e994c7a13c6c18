// The form chain in the data window: layout from the value string and read-back.
#pragma once
#include "console/types.h"

extern list* darea0;
extern list* darea1;
extern int dmrow;
extern int dblknum;

void inpmem();
// Forgets the form chain (park releases every block).
void form_reset();
void restvar();
char* inpdata();
void addrun(const line* blk, const vars* vdef, const char** lch, int rows, int elem);
void getvars(char** ls, int offset, int num, int* lens, const vars* cv, const list* mem);
