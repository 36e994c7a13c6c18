// The results text of a calculation in its window: the text, its cursor, the preprocessing
// that begins it and the reports appended to it (the point dialog's and the view's). The
// calculation menu and the keys of the results view are task/calcmenu.h.
#pragma once
#include "console/types.h"
#include "platform/mouse.h"

extern const char* calc_flags;
extern int loc_flag;
extern list* varea0;
extern list* varea1;
extern int vmrow;

// The window's size and where its cursor stands: the cursor's line in the text, its row
// in the window and the text's first line shown.
constexpr int res_rows = 8, res_cols = 78;
struct res_cursor {
    int drow = 0, vrow = 0, line1 = 0;
};
const res_cursor& results_at();

// Forgets the results text and the menu (park releases every block).
void results_reset();
// Drops the previous results and builds the text anew from the current input values.
void results_preprocess();
// The window's frame in attribute atr.
void results_frame(int atr);
// The text from its first line in the window, the cursor on it.
void results_top();
// Line k of the text (from 0), or null past its end.
list* results_line(int k);
// The cursor moved i lines down or up, the window following it.
void results_down(int i);
void results_up(int i);
// The wheel (dir -1 up, 1 down) and a click on the window.
void results_wheel(int dir);
void results_click(mouse_at m);

void locout();
// The report of the point (x, y) appended as locout appends the point dialog's.
void locat(float x, float y);
