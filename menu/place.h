// Where a boxed menu or help window goes: the one placement rule of the pull-down menus,
// the help windows and the list menus, and their records filled by it (internal to the
// menu module).
#pragma once

struct boxplace {
    int x, y;         // top-left frame corner
    int endx, endy;   // bottom-right frame corner
    int len;          // item width, limited to 60 when the box had to move left
};

// x, y: the requested corner (0 centres, out of range counts as 1); rows: item rows of
// the box; len: the longest item; s: 1 when the box casts a shadow. The box and its shadow
// lie inside the 80 x 25 page whenever they fit in it at all.
boxplace place(int x, int y, int rows, int len, int s);

// Length of the longest of count texts.
int longest(const char* const* menu, int count);

// A box's record (of a pull-down, help window or list menu) filled but for its texts: count
// items of menu, rows of them shown, placed by place() for the longest, the Esc and shadow
// flags, and the block that keeps the page under the box and its shadow.
struct statmenu;
void boxfill(statmenu* b, const char* const* menu, int count, int rows, int x, int y, int escf, int shf);
