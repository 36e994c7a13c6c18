// What the parts of the form editor share (internal to input/edit*.cpp): the data
// window, the cursor's field and its place in the chain and the window, the calls of one
// part into the other.
#pragma once
#include <string>

#include "console/types.h"
#include "platform/mouse.h"

namespace edit {
// The data window: screen rows 2..8, columns 1..78.
constexpr int wx = 2, wy = 1, wc = 78, wr = 7;
constexpr int empty_at = 23;
constexpr int back_at = 19;

extern const vars* cvar;    // the current field
extern int celem;           // its index in its block
extern int elem;            // fields of the current block
extern int row;             // lines of the current block
extern int cblk;            // the current block in the chain
extern int crow;            // the field's line in its block
extern int drow;            // the field's line in the chain
extern int vrow;            // the window row showing it
extern int line1;           // chain line in the window's top row
extern list* cadr;          // the chain line holding the field
extern int vlen;            // the field's width
extern int catr;            // attribute of typed characters
extern int newel_flag;      // the cursor has just entered the field

// The blocks of the form (editor.cpp).
bool hasstat();
bool isstat(int b);
int dynblocks();
int belem(int b);
const vars* bvars(int b);
int bstart(int b);
int firstblk();
list* line_at(int n);
void drawlines(int vr, int from, const list* l);
void placecursor();
bool atfirst();
bool atlast();

// The prompt of the current field (editprompt.cpp).
std::string fieldprompt();

// Moving through the form by pages and with the mouse (editmove.cpp).
void page(int dir);
void mouse(mouse_at m);
}  // namespace edit
