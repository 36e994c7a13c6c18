// The form editor's moves beyond the next and previous field: PgUp and PgDn by a window of
// lines, a click onto a field, the wheel by lines; each goes field by field, so that every
// field left is checked as the keys would check it.
#include "input/editor.h"
#include "input/editparts.h"
#include "input/form.h"
#include "input/user.h"

namespace edit {
namespace {
// Moves field by field, as the navigation keys do, until stop() holds, a field refuses
// to be left (false then), or the form ends; forward never appends a block.
template <typename F>
bool walk(int mode, F stop) {
    while (!stop()) {
        if (mode == 1 ? atlast() : atfirst()) break;
        placecursor();
        if (pointinit(mode) < 1) return false;
    }
    return true;
}
}  // namespace

// PgDn / PgUp: the cursor a window of rows further through the form (or to its first or
// last line), onto the field of that line nearest its column, and the window moved by as
// much as the cursor, so that the cursor keeps its row in it.
void page(int dir) {
    int from = drow, col = cvar->y, top = line1;
    int target = from + dir * wr;
    if (dir > 0) {
        if (walk(1, [&] { return drow >= target; }))
            walk(1, [&] { return !(celem + 1 < elem && cvar[1].x == crow && cvar[1].y <= col); });
    } else {
        if (walk(0, [&] { return drow <= target; }))
            walk(0, [&] { return !(celem > 0 && cvar[-1].x == crow && cvar->y > col); });
    }
    int t = top + (drow - from);
    if (t > dmrow - wr) t = dmrow - wr;
    if (t < 0) t = 0;
    if (drow < t) t = drow;
    if (drow >= t + wr) t = drow - wr + 1;
    if (t == line1) return;
    line1 = t;
    vrow = drow - line1;
    drawlines(0, line1, line_at(line1));
}

namespace {
// The field shown at a cell of the data window: its block and index; false for none.
bool fieldat(int x, int y, int* b, int* e) {
    if (x < wx || x >= wx + wr || y < wy || y >= wy + wc) return false;
    int l = line1 + (x - wx);
    if (l >= dmrow) return false;
    int k = hasstat() && l < dstatrow ? 0 : hasstat() ? 1 + (l - dstatrow) / ddynrow : l / ddynrow;
    if (k < firstblk() || k >= dblknum) return false;
    const vars* fv = bvars(k);
    for (int f = 0; f < belem(k); ++f)
        if (fv[f].x == l - bstart(k) && y - wy >= fv[f].y && y - wy < fv[f].y + fv[f].len) {
            *b = k;
            *e = f;
            return true;
        }
    return false;
}

}  // namespace

// A click moves the cursor onto the field under it through the fields between, so each
// one left is checked as the keys would check it; the wheel moves by lines as Up and
// Down do, short of appending a block.
void mouse(mouse_at m) {
    int b = 0, e = 0;
    if (m.kind == m_click && fieldat(m.x, m.y, &b, &e)) {
        bool fwd = b > cblk || (b == cblk && e > celem);
        walk(fwd ? 1 : 0, [&] { return cblk == b && celem == e; });
        return;
    }
    int d = drow;
    if (m.kind == m_wheelup) walk(0, [&] { return drow != d; });
    if (m.kind == m_wheeldn) walk(1, [&] { return drow != d; });
}
}  // namespace edit

void editor_reset() {
    using namespace edit;
    cvar = nullptr;
    cadr = nullptr;
    celem = elem = row = cblk = crow = drow = vrow = line1 = vlen = newel_flag = 0;
    catr = 30;
}
