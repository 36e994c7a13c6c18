// The results text in its window: the preprocessing when the input changed, the text and
// its cursor, and one point query after another appended to it.
#include "task/results.h"

#include <algorithm>
#include <string>

#include "console/cursor.h"
#include "console/video.h"
#include "input/user.h"
#include "menu/layout.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "geometry/crossing.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

const char* calc_flags = "100";
int loc_flag = 1;
list* varea0;
list* varea1;
int vmrow;

namespace {
constexpr int wrows = res_rows, wcols = res_cols;
constexpr int fill = 18;   // blank cells of the results text

res_cursor at;    // cursor line, cursor row in the window, first line shown
list* cadr;       // line at which locout's redraw starts

list* nthline(int k) {
    list* l = varea0;
    while (k-- > 0 && l) l = l->next;
    return l;
}

void down(int i) { curdn(i, vwin.x, vwin.y, wcols, wrows, vmrow, varea0, &at.line1, &at.vrow, &at.drow, 19); }
void up(int i) { curup(i, vwin.x, vwin.y, wcols, wrows, varea0, &at.line1, &at.vrow, &at.drow, 19); }

// One query appended to the text and shown: the point dialog's, or the point at.
void append(const float* p) {
    down(vmrow - at.vrow - 1);
    cadr = varea1;
    getblock(&varea1->next, &varea1, 1);
    ++vmrow;
    moutini(varea1, fill);
    if (p)
        locreport(p[0], p[1]);
    else
        prglocal();
    moutpark(&varea1, &vmrow);
    outwin(vwin.x + at.vrow, vwin.y, std::min(wrows - at.vrow, vmrow - at.drow), wcols, cadr);
    down(vmrow - at.vrow - 1);
}
}  // namespace

const res_cursor& results_at() { return at; }

list* results_line(int k) { return nthline(k); }

void results_frame(int atr) {
    drawbord(vwin.x - 1, vwin.y - 1, vwin.x + wrows, vwin.y + wcols, 2, "  Результаты  "_cp, 10,
             atr);
}

void results_down(int i) { down(i); }
void results_up(int i) { up(i); }

// The wheel moves the text three lines through the window, the cursor keeping its row;
// what the text's end leaves of the three lines moves the cursor instead.
void results_wheel(int dir) {
    int t = at.line1 + 3 * dir;
    if (t > vmrow - wrows) t = vmrow - wrows;
    if (t < 0) t = 0;
    int shift = t - at.line1;
    if (shift != 0) {
        at.line1 = t;
        at.drow += shift;
        outwin(vwin.x, vwin.y, std::min(wrows, vmrow - at.line1), wcols, nthline(at.line1));
    }
    int rest = 3 - (shift < 0 ? -shift : shift);
    if (dir > 0) down(rest);
    else up(rest);
}

// A click on a line of the text puts the cursor there.
void results_click(mouse_at m) {
    int l = at.line1 + (m.x - vwin.x);
    if (m.x < vwin.x || m.x >= vwin.x + wrows || m.y < vwin.y || m.y >= vwin.y + wcols || l >= vmrow) return;
    if (l > at.drow) down(l - at.drow);
    else up(at.drow - l);
}

// Input that is no planar graph is computed all the same, after a word on where it fails.
void results_preprocess() {
    std::string meet = meetmessage(valuesmeeting(dsyms));
    if (!meet.empty()) message(0, meet.c_str());
    // The chain exists only once a calculation has run.
    if (varea0) clmem(varea0, vmrow);
    parkdata();
    vmrow = 1;
    getblock(&varea0, &varea1, 1);
    moutini(varea0, fill);
    change_flag = 0;
    step2_flag = 1;
    prginst();
    moutpark(&varea1, &vmrow);
    clw(vwin.x, vwin.y, wcols, wrows, 19);
    calc_flags = "101";
}

void results_top() {
    at = res_cursor{};
    cadr = varea0;
    outwin(vwin.x, vwin.y, std::min(wrows, vmrow), wcols, varea0);
}

void locout() { append(nullptr); }

void locat(float x, float y) {
    const float p[2] = {x, y};
    append(p);
}

void results_reset() {
    loc_flag = 1;
    varea0 = varea1 = nullptr;
    vmrow = 0;
    at = res_cursor{};
    cadr = nullptr;
}
