// The text stream: writing texts into a growing chain of 78-cell lines.
#pragma once
#include "console/types.h"

void moutini(list* adr, int atr);
void moutstr(int x, int y, const char* str, int tatr, int fatr);
void moutpark(list** area1, int* mrow);
// Forgets the lines of the stream (park releases every block).
void stream_reset();
// After moutini: the stream's next n new lines are the caller's lines[0..n), in order,
// before it allocates any (a caller that writes line after line into the same few).
void moutspare(list* lines, int n);

// moutstr of a text of len bytes (it may hold any byte).
void moutstrn(int x, int y, const char* str, int len, int tatr, int fatr);
// moutstr(x, 0, ...) of a text given as cells, each with its own attribute.
void moutcells(int x, const local1* cells, int len, int fatr);
// moutcells(1, &proto[1], n, fatr) where proto is the whole line that gives: blanks in
// fatr with the text's n cells from column 1 on (copied as it is when the text fits).
void moutline(const line& proto, int n, int fatr);
// Room for n cells on the current line from the current column, taken: what moutstr(0, 0,
// ...) of non-empty texts n cells long in all would write there, the caller writes into
// the cells returned. None, and nothing taken, when they would not all fit.
local1* moutspan(int n);
